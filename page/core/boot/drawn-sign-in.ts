// The sign-in page is written into the host document at build time (see
// scripts/static-sign-in.ts), so that it paints from the document and its
// stylesheet before any script has run. A script in the document's head shows
// it only where the first screen will be that page; the application then
// draws the same page in its place and carries over what the visitor already
// did to the drawn one.

/** On the element around the drawn page. */
export const STATIC_SIGN_IN = "data-static-sign-in";
/** On the root element while the drawn page is shown. */
export const SIGN_IN_DRAWN = "data-sign-in-drawn";
/** On the root element once the drawn form was sent, which waits for the application. */
export const SIGN_IN_SENT = "data-sign-in-sent";

/** The server renderer's markup without what only a hydrating client reads: inline scripts and boundary notes. */
export function staticMarkup(rendered: string): string {
  return rendered.replace(/<script\b[^>]*>[\s\S]*?<\/script>/gi, "").replace(/<template\b[^>]*>[\s\S]*?<\/template>/gi, "");
}

const FIELDS = "input";
const FOCUSABLE = "input, button, a[href]";

interface Field {
  value: string;
  checked: boolean;
}

/** What the visitor did to the drawn page: its fields, where the focus was, whether the form was sent. */
export interface DrawnSignIn {
  fields: Field[];
  focused: { index: number; selection: [number, number] | null } | null;
  sent: boolean;
}

function selectionOf(element: Element): [number, number] | null {
  if (!(element instanceof HTMLInputElement)) return null;
  try {
    return element.selectionStart === null || element.selectionEnd === null ? null : [element.selectionStart, element.selectionEnd];
  } catch {
    // the input's type has no selection (a check box)
    return null;
  }
}

/** The drawn page's state, when it is shown in `container`; null otherwise. */
export function readDrawnSignIn(container: HTMLElement): DrawnSignIn | null {
  const root = document.documentElement;
  const drawn = container.querySelector(`[${STATIC_SIGN_IN}]`);
  if (!drawn || !root.hasAttribute(SIGN_IN_DRAWN)) return null;
  const fields = [...drawn.querySelectorAll<HTMLInputElement>(FIELDS)].map((input) => ({ value: input.value, checked: input.checked }));
  const focusable = [...drawn.querySelectorAll(FOCUSABLE)];
  const active = document.activeElement;
  const index = active ? focusable.indexOf(active) : -1;
  return {
    fields,
    focused: index < 0 ? null : { index, selection: selectionOf(active!) },
    sent: root.hasAttribute(SIGN_IN_SENT),
  };
}

/**
 * Gives the application's page (drawn over the same structure) the drawn
 * page's values, focus and pending send, once it is in `container`.
 */
export function carryOverSignIn(container: HTMLElement, drawn: DrawnSignIn): void {
  const root = document.documentElement;
  root.removeAttribute(SIGN_IN_DRAWN);
  root.removeAttribute(SIGN_IN_SENT);
  // React tracks an input's value and ignores an event that did not change it:
  // the value is set through the element's own setter, as typing would.
  const setInputValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  const inputs = [...container.querySelectorAll<HTMLInputElement>(FIELDS)];
  drawn.fields.forEach((field, index) => {
    const input = inputs[index];
    if (!input) return;
    if (input.type === "checkbox" || input.type === "radio") {
      if (input.checked !== field.checked) input.click();
    } else if (input.value !== field.value) {
      setInputValue.call(input, field.value);
      input.dispatchEvent(new Event("input", { bubbles: true }));
    }
  });
  if (drawn.focused) {
    const target = container.querySelectorAll<HTMLElement>(FOCUSABLE)[drawn.focused.index];
    target?.focus();
    if (target instanceof HTMLInputElement && drawn.focused.selection) {
      try {
        target.setSelectionRange(...drawn.focused.selection);
      } catch {
        // no selection on this type
      }
    }
  }
  if (drawn.sent) container.querySelector("form")?.requestSubmit();
}
