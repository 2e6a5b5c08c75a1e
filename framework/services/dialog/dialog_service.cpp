/*
 * Shows GTK's native file choosers and message boxes for the page and turns the user's choice into
 * JSON. The open and save commands share run_chooser, which reads the page's options, runs the
 * dialog and records a chosen folder or save target in the grants object. That object is shared
 * with the service that writes files, so a choice made here is what permits a later write. The
 * dialogs block until answered and run on the main thread.
 */
#include "dialog_service.hpp"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "vorn/app.hpp"

namespace vorn {
namespace {

// Missing or null options count as an empty map, and any other type rejects the call. The empty
// map is static because the result is a reference that must outlive this function.
const Json& options_of(const CommandCall& call) {
  static const Json kEmpty = Json::object();
  auto it = call.args.find("options");
  if (it == call.args.end() || it->is_null()) return kEmpty;
  if (!it->is_object()) throw invalid_args("options", call.name, args::type_mismatch(*it, "a map"));
  return *it;
}

// A missing key and a value that is not a string both give an empty string, which callers treat as
// not set.
std::string text_option(const Json& options, const char* key) {
  auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void add_filters(GtkFileChooser* chooser, const Json& options) {
  auto filters = options.find("filters");
  if (filters == options.end() || !filters->is_array()) return;
  for (const auto& f : *filters) {
    // Malformed entries are skipped rather than rejected, so one bad filter does not stop the
    // dialog.
    if (!f.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_option(f, "name").c_str());
    for (const auto& ext : f.value("extensions", Json::array())) {
      if (!ext.is_string()) continue;
      const auto e = ext.get<std::string>();
      // Extensions come without the dot: "pdf" becomes the pattern "*.pdf", while "*" stays as it
      // is and matches every file.
      gtk_file_filter_add_pattern(filter, e == "*" ? "*" : ("*." + e).c_str());
    }
    // The chooser takes over the new filter's floating reference, so it is not released here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// An existing folder is opened as it is. When saving, "/home/u/a.pdf" is split: "/home/u" becomes
// the folder if it exists, and "a.pdf" is suggested as the name either way. When opening, the path
// is preselected as a file.
void set_start(GtkFileChooser* chooser, const Json& options, bool saving) {
  const auto start = text_option(options, "defaultPath");
  if (start.empty()) return;
  if (g_file_test(start.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, start.c_str());
  } else if (saving) {
    g_autofree gchar* folder = g_path_get_dirname(start.c_str());
    g_autofree gchar* name = g_path_get_basename(start.c_str());
    if (g_file_test(folder, G_FILE_TEST_IS_DIR))
      gtk_file_chooser_set_current_folder(chooser, folder);
    gtk_file_chooser_set_current_name(chooser, name);
  } else {
    gtk_file_chooser_set_filename(chooser, start.c_str());
  }
}

Json run_chooser(const CommandCall& call, GtkFileChooserAction action,
                 services::fs::FileGrants& grants) {
  // Unlike gtk_init, this returns false when no display can be opened instead of ending the
  // process, so the page gets a rejection.
  if (!gtk_init_check(nullptr, nullptr)) throw Rejection("no display for dialogs");
  const Json& options = options_of(call);
  const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  auto title = text_option(options, "title");
  if (title.empty()) title = saving ? "Salvar" : "Abrir";
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      title.c_str(), nullptr, action, saving ? "_Salvar" : "_Abrir", "_Cancelar");
  auto* chooser = GTK_FILE_CHOOSER(native);
  // Saving has one target, so "multiple" is ignored there.
  const bool multiple = !saving && options.value("multiple", false);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  // A file chosen for saving may later be replaced, so the user is asked before an existing one is
  // accepted.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, options);
  set_start(chooser, options, saving);

  // Stays null when the user cancels.
  Json answer = nullptr;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) == GTK_RESPONSE_ACCEPT) {
    // The list and its strings belong to the caller: each name is copied before it is freed, then
    // the list itself is freed.
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    std::vector<std::string> paths;
    for (GSList* f = files; f; f = f->next) {
      paths.emplace_back(static_cast<char*>(f->data));
      g_free(f->data);
    }
    g_slist_free(files);
    for (const auto& p : paths) {
      // Files picked for opening get no grant, since choosing a file to read does not permit
      // writing it.
      if (saving) grants.grant_file(p);
      if (action == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) grants.grant_folder(p);
    }
    // With "multiple" the answer is an array even for one path; otherwise it is a plain string.
    if (multiple) {
      answer = paths;
    } else if (!paths.empty()) {
      answer = paths.front();
    }
  }
  // A native chooser is not owned by the toolkit as a window is, so this reference must be dropped
  // here.
  g_object_unref(native);
  return answer;
}

Json run_message(const CommandCall& call) {
  if (!gtk_init_check(nullptr, nullptr)) throw Rejection("no display for dialogs");
  const auto message = args::text(call, "message");
  const auto title = args::optional_text(call, "title");
  const auto kind = args::optional_text(call, "kind").value_or("info");
  const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                              : kind == "warning" ? GTK_MESSAGE_WARNING
                                                  : GTK_MESSAGE_INFO;
  const auto buttons = args::optional_text(call, "buttons").value_or("Ok");
  // The message is passed through "%s" so that a percent sign in it is not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE,
                                             "%s", message.c_str());
  if (title) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  const auto ok = args::optional_text(call, "okLabel");
  const auto cancel = args::optional_text(call, "cancelLabel");
  if (buttons == "OkCancel") {
    gtk_dialog_add_button(GTK_DIALOG(dialog), cancel.value_or("Cancelar").c_str(),
                          GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), ok.value_or("OK").c_str(), GTK_RESPONSE_OK);
  } else if (buttons == "YesNo") {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Não", GTK_RESPONSE_NO);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Sim", GTK_RESPONSE_YES);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(dialog), ok.value_or("OK").c_str(), GTK_RESPONSE_OK);
  }
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Closing the dialog without a button gives a response not listed here, so it answers "Cancel"
  // whichever buttons were shown.
  switch (response) {
    case GTK_RESPONSE_OK:
      return "Ok";
    case GTK_RESPONSE_YES:
      return "Yes";
    case GTK_RESPONSE_NO:
      return "No";
    default:
      return "Cancel";
  }
}

class DialogService : public Service {
 public:
  explicit DialogService(std::shared_ptr<services::fs::FileGrants> grants)
      : Service("dialog"), grants_(std::move(grants)) {
    command("open", [this](CommandCall& call) -> Json {
      // A value that is not a boolean throws a JSON type error, which rejects the call.
      const bool folder = options_of(call).value("directory", false);
      return run_chooser(
          call, folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
          *grants_);
    });
    command("save", [this](CommandCall& call) -> Json {
      return run_chooser(call, GTK_FILE_CHOOSER_ACTION_SAVE, *grants_);
    });
    command("message", [](CommandCall& call) -> Json { return run_message(call); });
  }

  void initialize(App& app, const Json&) override {
    // The file service opens the same file name; on a shared object the first call loads it and
    // the later one does nothing.
    grants_->open(app.paths().config_dir / "file-grants.json");
  }

 private:
  std::shared_ptr<services::fs::FileGrants> grants_;
};

}  // namespace

std::unique_ptr<Service> make_dialog_service(std::shared_ptr<services::fs::FileGrants> grants) {
  return std::make_unique<DialogService>(std::move(grants));
}

}  // namespace vorn
