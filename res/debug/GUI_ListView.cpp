/*
 * Stores rows of text cells and draws them as buttons, reporting a press to the listener after the
 * whole table is drawn.
 */
#include "res/debug/GUI_ListView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"
#include "res/facade/ResLog.h"

namespace com::tolva::plugin::res {

void GUI_ListView::AddRow(const std::vector<std::string>& items) {
    if (items.empty() || items.size() != titles.size()) {
        ResLog::Error("items == null || items.Length != titles.Count");
        return;
    }
    // The new row's number is the count before it is added, so the first row is 0; ClearRowData
    // starts the numbering again.
    const int row = static_cast<int>(rows.size());
    std::vector<Cell> cells;
    for (size_t c = 0; c < items.size(); ++c) cells.push_back({this, row, static_cast<int>(c), items[c]});
    rows.push_back(std::move(cells));
}

void GUI_ListView::Draw() {
    auto& gui = engine::Engine::Current().gui();
    scrollPosition = gui.BeginScrollView({leftTop.x, leftTop.y, 500, 200}, scrollPosition, {0, 0, 510, listHeight});
    float x = 0;
    for (const Title& t : titles) {
        gui.Button({x, 0, t.width, t.height}, t.text);
        x += t.width;
    }
    int clickedRow = -1, clickedColumn = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        float cx = 0;
        for (size_t c = 0; c < rows[r].size() && c < titles.size(); ++c) {
            const Cell& cell = rows[r][c];
            // Row 0 sits directly below the headers. With a title height of 20 and a row height of
            // 18, row 2 starts at 20 + 2 * 18 = 56.
            const engine::gui::Rect rect{cx, titleHeight + static_cast<float>(r) * rowHeight, titles[c].width,
                                         rowHeight};
            cx += titles[c].width;
            if (gui.Button(rect, cell.text)) {
                clickedRow = cell.row;
                clickedColumn = cell.column;
            }
        }
    }
    // Used by the next draw, since the scroll view above has already begun with the old height.
    // Three such rows give 20 + 54 + 100 = 174.
    listHeight = titleHeight + static_cast<float>(rows.size()) * rowHeight + 100;
    gui.EndScrollView();
    // Called once the table is drawn: the listener may rebuild the rows or change the view.
    if (clickedRow >= 0 && m_OnRowClicked) m_OnRowClicked(clickedRow, clickedColumn);
}

}  // namespace com::tolva::plugin::res
