#pragma once
// A table drawn as buttons in a 500 x 200 scroll view at leftTop: a row of column headers, then
// one button per cell. Pressing a cell calls the row listener with its row and column.
//
// Usage:
//     GUI_ListView list;
//     list.SetPosition(100, 100);
//     list.AddTitle("AssetBundle", 200);
//     list.AddRow({"ui"});
//     list.AddRowClickedListener([](int row, int column) { ... });
//     list.Draw();  // in a GUI pass
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Transform.h"

namespace com::tolva::plugin::res {

class GUI_ListView {
public:
    struct Title {
        std::string text;
        float width;
        float height;
    };
    struct Cell {
        const GUI_ListView* table;
        int row;
        int column;
        std::string text;
    };

    engine::Vec2 leftTop{0, 0};
    std::vector<Title> titles;
    std::vector<std::vector<Cell>> rows;
    float rowHeight = 30;
    float titleHeight = 30;
    float listHeight = 0;  // the scrolled content's height, recomputed in every draw
    std::function<void(int row, int column)> m_OnRowClicked;
    engine::Vec2 scrollPosition{0, 0};

    void SetPosition(float l, float t) { leftTop = {l, t}; }
    // A column of width `w`, as high as the current title height.
    void AddTitle(const std::string& title, float w) { titles.push_back({title, w, titleHeight}); }
    // Refused (an error line "items == null || items.Length != titles.Count", the table
    // unchanged) unless there is one item per column.
    void AddRow(const std::vector<std::string>& items);
    void SetRowHeight(float h) { rowHeight = h; }
    void SetTitleHeight(float h) { titleHeight = h; }
    void ClearRowData() { rows.clear(); }
    // Replaces the listener.
    void AddRowClickedListener(std::function<void(int row, int column)> listener) {
        m_OnRowClicked = std::move(listener);
    }
    void Draw();
};

}  // namespace com::tolva::plugin::res
