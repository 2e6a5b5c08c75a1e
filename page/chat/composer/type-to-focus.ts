/** Things that take keys of their own; typing there never jumps to the composer. */
const KEY_TAKERS = [
  "input",
  "textarea",
  "select",
  "button",
  "[contenteditable]:not([contenteditable='false'])",
  "[role='button']",
  "[role='menuitem']",
  "[role='menuitemcheckbox']",
  "[role='menuitemradio']",
  "[role='option']",
  "[role='tab']",
  "[role='checkbox']",
  "[role='radio']",
  "[role='switch']",
  "[role='slider']",
  "[role='combobox']",
  "[role='textbox']",
].join(", ");
const KEY_HOLDERS = "[role='dialog'], [role='alertdialog'], [role='menu'], [role='listbox']";

/**
 * Whether a key press should move the focus to the composer: a printable
 * character with no Meta, Control or Alt, while nothing that takes keys —
 * a field, a button, a menu, a dialog — has the focus or holds the page.
 */
export function typesIntoComposer(event: Pick<KeyboardEvent, "key" | "metaKey" | "ctrlKey" | "altKey" | "isComposing" | "defaultPrevented">, doc: Document): boolean {
  if (event.defaultPrevented || event.isComposing || event.metaKey || event.ctrlKey || event.altKey) return false;
  if ([...event.key].length !== 1) return false;
  const active = doc.activeElement;
  if (active && active !== doc.body && (active.closest(KEY_TAKERS) || active.closest(KEY_HOLDERS))) return false;
  // An open modal dialog or menu keeps the keys even when the focus was lost to the page.
  return !doc.querySelector("[aria-modal='true'], [role='menu'][data-state='open'], [role='dialog'][data-state='open']");
}
