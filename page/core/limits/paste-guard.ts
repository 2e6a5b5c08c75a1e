// A paste that would take a field past its limit is refused whole, with the limit said:
// the browser's maxlength would cut it silently, and a huge paste would stall the page.
import type { ClipboardEvent } from "react";
import { i18n } from "../translations/translations";
import { toast } from "../ui/toast";

/** The text that says a field's limit, in the page's language. */
export const textLimitMessage = (max: number): string =>
  i18n.t("text_limit_exceeded", "O texto pode ter no máximo {{max}} caracteres.", { max: max.toLocaleString(i18n.language || "pt-BR") });

/** Tells the person a text did not fit; one toast at a time for the same limit. */
export const sayTextLimit = (max: number): void => {
  toast.error(textLimitMessage(max), { id: `text-limit:${max}` });
};

/** The length the field would have with the pasted text in place of the selection. */
export function lengthAfterPaste(current: string, selectionStart: number | null, selectionEnd: number | null, pasted: string): number {
  const start = selectionStart ?? current.length;
  const end = selectionEnd ?? start;
  return current.length - (end - start) + pasted.length;
}

/** An onPaste handler for an input or textarea of at most `max` characters. */
export function pasteGuard(max: number) {
  return (event: ClipboardEvent<HTMLInputElement | HTMLTextAreaElement>) => {
    const field = event.currentTarget;
    const pasted = event.clipboardData.getData("text/plain");
    if (lengthAfterPaste(field.value, field.selectionStart, field.selectionEnd, pasted) <= max) return;
    event.preventDefault();
    sayTextLimit(max);
  };
}
