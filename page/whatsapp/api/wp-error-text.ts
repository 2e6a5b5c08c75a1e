/**
 * The text a WhatsApp screen shows for a failure: the service's own message,
 * never a transport text ("Request failed with status code 500"); undefined
 * when there is none, so the screen shows its fixed text.
 */
export function wpErrorText(error: unknown): string | undefined {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === "string" && message !== "" && !/status code/i.test(message) ? message : undefined;
}

/** The first field error of a refusal, for forms whose service names the field. */
export function firstFieldError(error: unknown): string | undefined {
  const errors = (error as { errors?: unknown } | null)?.errors;
  if (!errors || typeof errors !== "object") return undefined;
  for (const value of Object.values(errors)) {
    const text = Array.isArray(value) ? value[0] : value;
    if (typeof text === "string" && text !== "") return text;
  }
  return undefined;
}
