/*
 * Answers the page's questions about a window and carries out a few title bar actions. Commands
 * about one window go through query, which finds it by label and passes it to a plain function; a
 * label without a window ends in a rejection. The answers come from the live window, from its
 * declaration in the context, or are fixed values. Dragging and the urgency hint need the GTK
 * window itself, which is looked up by title.
 */
#include "window_service.hpp"

#include <gtk/gtk.h>

#include "vorn/app.hpp"

namespace vorn {
namespace {

// Without a label the call means "main", not the window it came from.
Window& window_of(const CommandCall& call) {
  const auto label = args::optional_text(call, "label").value_or("main");
  Window* window = call.app->window(label);
  if (!window) throw Rejection("window not found");
  return *window;
}

// The GTK window behind `window`; the application has one top-level window.
GtkWindow* gtk_window_of(const Window& window) {
  // Used when no title matches: the first top-level window in GTK's list. Of several windows with
  // equal titles the first one wins, and the result is null only when there is no top-level window
  // at all.
  GtkWindow* fallback = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* it = toplevels; it; it = it->next) {
    auto* w = GTK_WINDOW(it->data);
    // GTK's list also holds popups such as menus and tooltips, which must not be dragged or
    // marked.
    if (gtk_window_get_window_type(w) != GTK_WINDOW_TOPLEVEL) continue;
    if (!fallback) fallback = w;
    const char* title = gtk_window_get_title(w);
    if (title && window.title() == title) {
      found = w;
      break;
    }
  }
  // Frees the list alone; the windows in it are not owned by the caller.
  g_list_free(toplevels);
  return found ? found : fallback;
}

Json size_of(const WindowGeometry& g) { return {{"width", g.width}, {"height", g.height}}; }
Json position_of(const WindowGeometry& g) { return {{"x", g.x}, {"y", g.y}}; }

// Only position and size come from the backend, so the name is null, the work area equals the
// whole monitor and the scale is 1.
Json monitor_json(const Rect& r) {
  return {{"name", nullptr},
          {"size", {{"width", r.width}, {"height", r.height}}},
          {"position", {{"x", r.x}, {"y", r.y}}},
          {"workArea",
           {{"size", {{"width", r.width}, {"height", r.height}}},
            {"position", {{"x", r.x}, {"y", r.y}}}}},
          {"scaleFactor", 1.0}};
}

// Null for a window whose label is not declared in the context. The pointer refers into the
// context and is not owned.
const WindowDefinition* definition_of(const CommandCall& call, const Window& window) {
  for (const auto& d : call.app->context().windows) {
    if (d.label == window.label()) return &d;
  }
  return nullptr;
}

class WindowService : public Service {
 public:
  WindowService() : Service("window") {
    query("title", [](const CommandCall&, Window& w) -> Json { return w.title(); });
    query("is_visible", [](const CommandCall&, Window& w) -> Json { return w.is_visible(); });
    query("is_focused", [](const CommandCall&, Window& w) -> Json { return w.is_focused(); });
    query("is_maximized",
          [](const CommandCall&, Window& w) -> Json { return w.geometry().maximized; });
    query("is_minimized",
          [](const CommandCall&, Window& w) -> Json { return w.geometry().minimized; });
    query("is_fullscreen",
          [](const CommandCall&, Window& w) -> Json { return w.geometry().fullscreen; });
    query("is_decorated",
          [](const CommandCall&, Window& w) -> Json { return w.geometry().decorated; });
    // Inner and outer values are the same here, as both come from one geometry.
    query("inner_size",
          [](const CommandCall&, Window& w) -> Json { return size_of(w.geometry()); });
    query("outer_size",
          [](const CommandCall&, Window& w) -> Json { return size_of(w.geometry()); });
    query("inner_position",
          [](const CommandCall&, Window& w) -> Json { return position_of(w.geometry()); });
    query("outer_position",
          [](const CommandCall&, Window& w) -> Json { return position_of(w.geometry()); });
    query("scale_factor", [](const CommandCall&, Window&) -> Json { return 1.0; });
    query("theme", [](const CommandCall&, Window&) -> Json { return nullptr; });
    // From here to is_closable the flags are read from the declaration, not from the live window.
    // Without a declaration always_on_top answers false and the others true.
    query("is_always_on_top", [](const CommandCall& c, Window& w) -> Json {
      const auto* d = definition_of(c, w);
      return d && d->always_on_top;
    });
    query("is_resizable", [](const CommandCall& c, Window& w) -> Json {
      const auto* d = definition_of(c, w);
      return !d || d->resizable;
    });
    query("is_maximizable", [](const CommandCall& c, Window& w) -> Json {
      const auto* d = definition_of(c, w);
      return !d || d->maximizable;
    });
    query("is_minimizable", [](const CommandCall& c, Window& w) -> Json {
      const auto* d = definition_of(c, w);
      return !d || d->minimizable;
    });
    query("is_closable", [](const CommandCall& c, Window& w) -> Json {
      const auto* d = definition_of(c, w);
      return !d || d->closable;
    });
    query("is_enabled", [](const CommandCall&, Window&) -> Json { return true; });
    command("get_all_windows", [](CommandCall& call) -> Json {
      Json labels = Json::array();
      for (Window* w : call.app->windows()) labels.push_back(w->label());
      return labels;
    });
    command("available_monitors", [](CommandCall& call) -> Json {
      Json out = Json::array();
      for (const Rect& r : call.app->backend().monitors()) out.push_back(monitor_json(r));
      return out;
    });
    // Both commands below answer with the first monitor in the backend's list, or null when the
    // list is empty.
    auto first_monitor = [](CommandCall& call) -> Json {
      const auto monitors = call.app->backend().monitors();
      return monitors.empty() ? Json(nullptr) : monitor_json(monitors.front());
    };
    command("primary_monitor", first_monitor);
    command("current_monitor", first_monitor);
    query("internal_toggle_maximize", [](const CommandCall&, Window& w) -> Json {
      if (w.geometry().maximized) {
        w.unmaximize();
      } else {
        w.maximize();
      }
      return nullptr;
    });
    query("start_dragging", [](const CommandCall&, Window& w) -> Json {
      if (GtkWindow* gw = gtk_window_of(w)) {
        GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(gw)));
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (pointer) {
          gint x = 0, y = 0;
          // The drag needs root window coordinates, which the page's call does not carry, so the
          // pointer is asked for them. In the call below, 1 is the primary mouse button and
          // GDK_CURRENT_TIME replaces the time of an event.
          gdk_device_get_position(pointer, nullptr, &x, &y);
          gtk_window_begin_move_drag(gw, 1, x, y, GDK_CURRENT_TIME);
        }
      }
      return nullptr;
    });
    // {value: 1 critical, 2 informational, null to stop}: the urgency hint,
    // which the window manager clears when the window is focused.
    query("request_user_attention", [](const CommandCall& call, Window& w) -> Json {
      const auto it = call.args.find("value");
      // 1 and 2 have the same effect, since the hint is either on or off. A missing value counts
      // as null, and a window that already has the focus gets no hint.
      const bool on = it != call.args.end() && !it->is_null();
      if (on && !it->is_number_integer()) {
        throw invalid_args("value", call.name, args::type_mismatch(*it, "a user attention type"));
      }
      if (GtkWindow* gw = gtk_window_of(w)) gtk_window_set_urgency_hint(gw, on && !w.is_focused());
      return nullptr;
    });
  }

 private:
  // Takes a function pointer, so only lambdas without captures fit. The window is looked up again
  // on each call, as it may have closed since the last one.
  void query(std::string name, Json (*body)(const CommandCall&, Window&)) {
    command(std::move(name),
            [body](CommandCall& call) -> Json { return body(call, window_of(call)); });
  }
};

}  // namespace

std::unique_ptr<Service> make_window_service() { return std::make_unique<WindowService>(); }

}  // namespace vorn
