// The entries of the keyboard shortcuts dialog, and its search.
export interface ShortcutEntry {
  keys: string[];
  description: string;
}
export interface ShortcutGroup {
  title: string;
  entries: ShortcutEntry[];
}

export function shortcutGroups(mod: string, withSearch: boolean): ShortcutGroup[] {
  const alt = "⌥";
  const e = (keys: string, description: string): ShortcutEntry => ({ keys: keys.split(" ").map((k) => (k === "Ctrl" ? mod : k === "Alt" ? alt : k)), description });
  const groups: ShortcutGroup[] = [
    {
      title: "Navigation",
      entries: [
        e("↑ ↓ ← →", "Navigate between cells"),
        e("Tab", "Move to next cell"),
        e("Shift Tab", "Move to previous cell"),
        e("Home", "Move to first column"),
        e("End", "Move to last column"),
        e("Ctrl ↑", "Move to first row (same column)"),
        e("Ctrl ↓", "Move to last row (same column)"),
        e("Ctrl ←", "Move to first column (same row)"),
        e("Ctrl →", "Move to last column (same row)"),
        e("Ctrl Home", "Move to first cell"),
        e("Ctrl End", "Move to last cell"),
        e("PgUp", "Move up one page"),
        e("PgDn", "Move down one page"),
        e("Alt ↑", "Scroll up one page"),
        e("Alt ↓", "Scroll down one page"),
        e("Alt PgUp", "Scroll left one page of columns"),
        e("Alt PgDn", "Scroll right one page of columns"),
      ],
    },
    {
      title: "Selection",
      entries: [
        e("Shift ↑↓←→", "Extend selection"),
        e("Ctrl Shift ↑", "Select to top of table"),
        e("Ctrl Shift ↓", "Select to bottom of table"),
        e("Ctrl Shift ←", "Select to first column"),
        e("Ctrl Shift →", "Select to last column"),
        e("Ctrl A", "Select all cells"),
        e("Ctrl Click", "Toggle cell selection"),
        e("Shift Click", "Select range"),
        e("Esc", "Clear selection"),
      ],
    },
    {
      title: "Editing",
      entries: [
        e("Enter", "Start editing cell"),
        e("F2", "Start editing cell"),
        { keys: ["Double Click"], description: "Start editing cell" },
        e("Shift Enter", "Insert row below"),
        e("Ctrl C", "Copy selected cells"),
        e("Ctrl X", "Cut selected cells"),
        e("Ctrl V", "Paste cells"),
        e("Delete", "Clear selected cells"),
        e("Backspace", "Clear selected cells"),
        e("Ctrl Backspace", "Delete selected rows"),
      ],
    },
  ];
  if (withSearch)
    groups.push({ title: "Search", entries: [e("Ctrl F", "Open search"), e("Enter", "Next match"), e("Shift Enter", "Previous match"), e("Esc", "Close search")] });
  groups.push(
    { title: "Filtering", entries: [e("Ctrl Shift F", "Toggle the filter menu"), e("Backspace", "Remove filter (when focused)"), e("Delete", "Remove filter (when focused)")] },
    { title: "Sorting", entries: [e("Ctrl Shift S", "Toggle the sort menu"), e("Backspace", "Remove sort (when focused)"), e("Delete", "Remove sort (when focused)")] },
    { title: "General", entries: [e("Ctrl /", "Show keyboard shortcuts")] },
  );
  return groups;
}

/** The groups whose entries match the text in their description or key names, without case. */
export function filterShortcuts(groups: ShortcutGroup[], query: string): ShortcutGroup[] {
  const q = query.trim().toLowerCase();
  if (q === "") return groups;
  return groups
    .map((g) => ({ ...g, entries: g.entries.filter((entry) => entry.description.toLowerCase().includes(q) || entry.keys.some((k) => k.toLowerCase().includes(q))) }))
    .filter((g) => g.entries.length > 0);
}
