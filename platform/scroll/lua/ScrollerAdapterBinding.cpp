/*
 * Gives scripts a factory that wraps three functions in a shared ScrollerAdapter, the type that
 * the script-side SetDelegate accepts.
 */
#include <memory>
#include <stdexcept>

#include "platform/lua/ClassBuilder.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/ScrollerAdapter.h"
#include "platform/scroll/lua/ScrollBindings.h"

namespace engine::scroll {

void BindScrollerAdapter(engine::lua::ClassRegistry& classes) {
    classes.Class<ScrollerAdapter>("ScrollerAdapter")
        .Function("New", [](ScrollerAdapter::CountFn count, ScrollerAdapter::SizeFn size,
                            ScrollerAdapter::CellFn cell) {
            // The adapter itself tolerates empty functions and would just report no cells, so a
            // forgotten argument is turned into an error here, at the call that caused it.
            if (!count || !size || !cell)
                throw std::invalid_argument(
                    "ScrollerAdapter.New needs three functions: the number of cells, the size of a cell, a cell view");
            return std::make_shared<ScrollerAdapter>(std::move(count), std::move(size), std::move(cell));
        });
}

}  // namespace engine::scroll
