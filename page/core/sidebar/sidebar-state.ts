export const SIDEBAR_STORAGE_KEY = "sidebar_state";
export const SIDEBAR_COOKIE_MAX_AGE = 604_800;
export const SIDEBAR_WIDTH = "17rem";
export const SIDEBAR_WIDTH_MOBILE = "100%";
export const SIDEBAR_WIDTH_ICON = "2.0rem";
export const SIDEBAR_KEYBOARD_SHORTCUT = "b";

function flag(value: string | null | undefined): boolean | null {
  return value === "true" ? true : value === "false" ? false : null;
}

function cookieValue(cookies: string, name: string): string | null {
  for (const part of cookies.split(";")) {
    const [key, ...rest] = part.trim().split("=");
    if (key === name) return rest.join("=");
  }
  return null;
}

/** Local storage first, then the cookie, then the default; a storage that throws counts as empty. */
export function initialSidebarOpen(defaultOpen: boolean): boolean {
  let stored: string | null = null;
  try {
    stored = window.localStorage.getItem(SIDEBAR_STORAGE_KEY);
  } catch {
    stored = null;
  }
  const fromStorage = flag(stored);
  if (fromStorage !== null) return fromStorage;
  const fromCookie = flag(cookieValue(typeof document === "undefined" ? "" : document.cookie, SIDEBAR_STORAGE_KEY));
  return fromCookie ?? defaultOpen;
}

/** Written to both places so the state survives a storage that cannot be written. */
export function rememberSidebarOpen(open: boolean): void {
  try {
    window.localStorage.setItem(SIDEBAR_STORAGE_KEY, String(open));
  } catch {
    // The cookie still carries it.
  }
  document.cookie = `${SIDEBAR_STORAGE_KEY}=${open}; path=/; max-age=${SIDEBAR_COOKIE_MAX_AGE}`;
}

const TYPING_TARGETS = 'input, textarea, select, [role="textbox"], [contenteditable="true"], [data-slate-editor="true"]';

/** Ctrl/Cmd+B toggles the sidebar unless the press belongs to a text field, an editor or the open task editor. */
export function isSidebarShortcut(event: KeyboardEvent): boolean {
  if (event.defaultPrevented) return false;
  const target = event.target;
  if (target instanceof HTMLElement && (target.isContentEditable || target.closest(TYPING_TARGETS))) return false;
  if (document.querySelector('[data-edit-task-rich-editor="true"]')) return false;
  return event.key.toLowerCase() === SIDEBAR_KEYBOARD_SHORTCUT && (event.ctrlKey || event.metaKey);
}
