// The keyboard shortcuts dialog: Ctrl or Cmd+"/" anywhere opens it, and only
// one shows however many grids the page draws (the first one mounted owns it).
import { useEffect, useState, useSyncExternalStore } from "react";
import { useTranslation } from "react-i18next";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../../core/ui";
import { shortcutGroups, filterShortcuts } from "./shortcut-list";

const owners: symbol[] = [];
const listeners = new Set<() => void>();
const tell = () => listeners.forEach((l) => l());
const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

/** Draws the dialog when this grid is the page's first; the others draw nothing. */
export function DataGridKeyboardShortcuts({ enableSearch = false }: { enableSearch?: boolean }) {
  const [me] = useState(() => Symbol("grid"));
  useEffect(() => {
    owners.push(me);
    tell();
    return () => {
      owners.splice(owners.indexOf(me), 1);
      tell();
    };
  }, [me]);
  const owner = useSyncExternalStore(subscribe, () => owners[0] === me);
  return owner ? <ShortcutsDialog enableSearch={enableSearch} /> : null;
}

const isApple = () => typeof navigator !== "undefined" && /Mac|iPhone|iPad/.test(navigator.platform || navigator.userAgent);

function ShortcutsDialog({ enableSearch }: { enableSearch: boolean }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key === "/") {
        event.preventDefault();
        setOpen((now) => !now);
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
  const groups = filterShortcuts(shortcutGroups(isApple() ? "⌘" : "Ctrl", enableSearch), query);
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        setOpen(next);
        if (!next) setQuery("");
      }}
    >
      <DialogContent data-slot="grid-shortcuts-dialog" data-grid-popover="" className="max-h-[80vh] overflow-y-auto sm:max-w-xl">
        <DialogHeader>
          <DialogTitle>{t("grid_keyboard_shortcuts", "Keyboard shortcuts")}</DialogTitle>
        </DialogHeader>
        <input
          autoFocus
          value={query}
          onChange={(e) => setQuery(e.target.value)}
          placeholder={t("grid_search_shortcuts", "Search shortcuts...")}
          className="h-9 rounded-md border border-gray-200 px-3 text-sm outline-none focus:border-vorn dark:border-(--d3) dark:bg-(--d2)"
        />
        {groups.length === 0 ? (
          <div className="py-6 text-center text-sm">
            <p className="font-medium">{t("grid_no_shortcuts", "No shortcuts found")}</p>
            <p className="text-gray-500">{t("grid_try_other_term", "Try searching for a different term.")}</p>
          </div>
        ) : (
          groups.map((group) => (
            <section key={group.title} className="flex flex-col gap-1">
              <h3 className="text-xs font-semibold text-gray-500 uppercase">{group.title}</h3>
              {group.entries.map((entry) => (
                <div key={entry.keys.join(" ") + entry.description} className="flex items-center justify-between text-sm">
                  <span>{entry.description}</span>
                  <span className="flex gap-1">
                    {entry.keys.map((key) => (
                      <kbd key={key} className="rounded border border-gray-200 px-1.5 text-xs dark:border-(--d3)">
                        {key}
                      </kbd>
                    ))}
                  </span>
                </div>
              ))}
            </section>
          ))
        )}
      </DialogContent>
    </Dialog>
  );
}
