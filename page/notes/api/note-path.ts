const POSITIVE = /^[1-9]\d{0,15}$/;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

/**
 * One path segment of a notes call: a positive whole number, or a uuid where
 * the call takes one. Values from the address (`?note=`, share links) go
 * through here, so they can never reach another service path.
 */
export function segment(value: number | string, { uuid = false } = {}): string {
  const text = String(value).trim();
  if (POSITIVE.test(text) || (uuid && UUID.test(text))) return encodeURIComponent(text);
  throw new RangeError(`Identificador inválido: ${text.slice(0, 40)}`);
}

/** Discussion and comment ids are made on the page: 21 URL-safe characters. */
export function pageIdSegment(value: string): string {
  if (/^[A-Za-z0-9_-]{1,64}$/.test(value)) return encodeURIComponent(value);
  throw new RangeError("Identificador inválido.");
}
