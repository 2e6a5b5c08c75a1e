// The yardstick: a bare GTK + WebKitGTK window on the same page, read from the
// page's build folder, at the same origin and with the same web-view settings
// the shell uses (sandbox, data folders, background), and nothing else.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Set once in main before the main loop starts; `serve` gets no user data and reads the folder
// from here on each request.
std::filesystem::path g_root;

// Matches the end of the path and is case-sensitive: `app.mjs` is text/javascript, while `A.PNG`
// falls through to the plain byte type.
const char* type_of(const std::string& path) {
  const auto ends = [&](const char* e) { return path.ends_with(e); };
  if (ends(".html")) return "text/html";
  if (ends(".js") || ends(".mjs")) return "text/javascript";
  if (ends(".css")) return "text/css";
  if (ends(".json")) return "application/json";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".woff2")) return "font/woff2";
  return "application/octet-stream";
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  // The leading slash has to go: joining a path with an absolute one drops the left side, so
  // `/a/b.js` would leave the build folder, while `a/b.js` stays below it.
  std::filesystem::path file = g_root / path.substr(path.empty() ? 0 : 1);
  // A path that names no regular file gets the document, so a page route such as `/c/123` still
  // loads. The type is then taken from `file`, not from the request, and is text/html.
  if (path == "/" || !std::filesystem::is_regular_file(file)) file = g_root / "index.html";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string data = s.str();
  // The bytes are copied here and the stream keeps its own reference to them, so neither `data`
  // nor this reference has to outlive the call.
  GBytes* bytes = g_bytes_new(data.data(), data.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(data.size()),
                                   type_of(file.string()));
  g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    g_printerr("usage: bare_window <page build folder> <data folder>\n");
    return 2;
  }
  gtk_init(nullptr, nullptr);
  g_root = argv[1];
  const std::string data = std::string(argv[2]) + "/data";
  const std::string cache = std::string(argv[2]) + "/cache";
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  G_GNUC_END_IGNORE_DEPRECATIONS
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // Has to be in place before the load below asks for the first `app:` address.
  webkit_web_context_register_uri_scheme(context, "app", serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // measure finds the window by comparing the whole title, so its first argument must be exactly
  // this text.
  gtk_window_set_title(GTK_WINDOW(window), "BARE");
  gtk_window_set_default_size(GTK_WINDOW(window), 1080, 720);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  // GDK takes channels from 0 to 1: 0x5A is 90, and 90 / 255 is about 0.353. measure waits for
  // this same violet, so the two must change together.
  const GdkRGBA violet{0x5A / 255.0, 0x18 / 255.0, 0x80 / 255.0, 1.0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &violet);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "app://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
