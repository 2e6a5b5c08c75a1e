// The grid's keyboard map: a key press, with what the grid is doing, becomes
// one action. Kept apart from the grid so the whole map is one table to test.

export type MoveTarget = "up" | "down" | "left" | "right" | "first-row" | "last-row" | "first-column" | "last-column" | "first-cell" | "last-cell" | "page-up" | "page-down" | "columns-left" | "columns-right";

export type GridKeyAction =
  | { type: "search-open" }
  | { type: "search-close" }
  /** The key is taken and does nothing (the search box is open). */
  | { type: "swallow" }
  | { type: "edit-stop"; move?: "down" | "right" | "left" }
  | { type: "select-all" }
  | { type: "copy" }
  | { type: "cut" }
  | { type: "paste" }
  | { type: "delete-rows" }
  | { type: "clear" }
  | { type: "edit-start"; initial?: string }
  | { type: "toggle" }
  | { type: "insert-row" }
  | { type: "move"; to: MoveTarget; extend: boolean }
  | { type: "escape" };

export interface KeyPress {
  key: string;
  ctrlKey?: boolean;
  metaKey?: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
}

export interface KeyContext {
  editing: boolean;
  searchOpen: boolean;
  enableSearch: boolean;
  readOnly: boolean;
  enablePaste: boolean;
  rtl: boolean;
  /** The focused cell is a checkbox: Space toggles it instead of editing. */
  focusedIsCheckbox?: boolean;
}

const ARROWS: Record<string, "up" | "down" | "left" | "right"> = { ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right" };

const swapped = (dir: "up" | "down" | "left" | "right", rtl: boolean) => (!rtl ? dir : dir === "left" ? "right" : dir === "right" ? "left" : dir);

/** The action for a key press, or null when the grid leaves the key alone. */
export function gridKeyAction(press: KeyPress, context: KeyContext): GridKeyAction | null {
  const mod = press.ctrlKey === true || press.metaKey === true;
  const shift = press.shiftKey === true;
  const alt = press.altKey === true;
  const key = press.key;
  const lower = key.length === 1 ? key.toLowerCase() : key;

  if (mod && lower === "f" && context.enableSearch && !shift) return { type: "search-open" };
  if (context.searchOpen && !context.editing) return key === "Escape" ? { type: "search-close" } : { type: "swallow" };

  if (context.editing) {
    if (key === "Escape") return { type: "escape" };
    if (key === "Enter" && !shift && !mod) return { type: "edit-stop", move: "down" };
    if (key === "Tab") return { type: "edit-stop", move: shift ? "left" : "right" };
    return null;
  }

  if (mod && !alt) {
    if (lower === "a" && !shift) return { type: "select-all" };
    if (lower === "c" && !shift) return { type: "copy" };
    if (lower === "x" && !shift) return context.readOnly ? null : { type: "cut" };
    if (lower === "v" && !shift) return context.readOnly || !context.enablePaste ? null : { type: "paste" };
    if (key === "Backspace") return context.readOnly ? null : { type: "delete-rows" };
    if (key === "Home") return { type: "move", to: "first-cell", extend: false };
    if (key === "End") return { type: "move", to: "last-cell", extend: false };
    const arrow = ARROWS[key];
    if (arrow) {
      const dir = swapped(arrow, context.rtl);
      const to = dir === "up" ? "first-row" : dir === "down" ? "last-row" : dir === "left" ? "first-column" : "last-column";
      return { type: "move", to, extend: shift };
    }
    return null;
  }

  if (alt) {
    if (key === "ArrowUp") return { type: "move", to: "page-up", extend: false };
    if (key === "ArrowDown") return { type: "move", to: "page-down", extend: false };
    if (key === "PageUp") return { type: "move", to: context.rtl ? "columns-right" : "columns-left", extend: false };
    if (key === "PageDown") return { type: "move", to: context.rtl ? "columns-left" : "columns-right", extend: false };
    return null;
  }

  switch (key) {
    case "Delete":
    case "Backspace":
      return context.readOnly ? null : { type: "clear" };
    case "Enter":
      if (shift) return { type: "insert-row" };
      return context.readOnly ? null : { type: "edit-start" };
    case "F2":
      return context.readOnly ? null : { type: "edit-start" };
    case "Tab":
      return { type: "move", to: shift ? "left" : "right", extend: false };
    case "Home":
      return { type: "move", to: "first-column", extend: false };
    case "End":
      return { type: "move", to: "last-column", extend: false };
    case "PageUp":
      return { type: "move", to: "page-up", extend: false };
    case "PageDown":
      return { type: "move", to: "page-down", extend: false };
    case "Escape":
      return { type: "escape" };
    case " ":
      if (context.readOnly) return null;
      return context.focusedIsCheckbox ? { type: "toggle" } : { type: "edit-start" };
  }
  const arrow = ARROWS[key];
  if (arrow) return { type: "move", to: swapped(arrow, context.rtl), extend: shift };
  // a printable key starts editing with itself as the first character
  if (key.length === 1 && !context.readOnly) return { type: "edit-start", initial: key };
  return null;
}
