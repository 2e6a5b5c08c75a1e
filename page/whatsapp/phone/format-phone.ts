/** Splits a subscriber number into its two display groups: five and four digits for nine, else four and the rest. */
function subscriber(digits: string): string {
  const head = digits.length === 9 ? 5 : 4;
  return `${digits.slice(0, head)}-${digits.slice(head)}`;
}

/**
 * The display form of a WhatsApp phone: "+55 (11) 98765-4321" for a Brazilian
 * number with its country code, "(11) 98765-4321" without it; anything else as typed.
 */
export function formatPhone(text: string | null | undefined): string {
  const input = text ?? "";
  if (input === "") return "";
  const digits = input.replace(/\D+/g, "");
  if (digits === "") return input;
  if ((digits.length === 13 || digits.length === 12) && digits.startsWith("55")) {
    return `+55 (${digits.slice(2, 4)}) ${subscriber(digits.slice(4))}`;
  }
  if (digits.length === 11 || digits.length === 10) return `(${digits.slice(0, 2)}) ${subscriber(digits.slice(2))}`;
  return input;
}
