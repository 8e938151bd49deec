#pragma once
// The interface widgets as the scripts see them: only the page view is exposed.
namespace engine::lua {
class ClassRegistry;
}

void BindPageView(engine::lua::ClassRegistry& classes);  // PageView (a component)
