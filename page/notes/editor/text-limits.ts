export const TITLE_MAX_BYTES = 65_535;
export const BODY_MAX_BYTES = 16_777_215;

const encoder = new TextEncoder();

/** Whether the UTF-8 form fits; a text whose UTF-16 length times 4 is within the limit always does, so it is not encoded. */
export function fitsBytes(text: string, limit: number): boolean {
  if (text.length * 4 <= limit) return true;
  return encoder.encode(text).length <= limit;
}

/** The longest start of the text whose UTF-8 form fits, cut between whole code points. */
export function cutToBytes(text: string, limit: number): string {
  if (fitsBytes(text, limit)) return text;
  let bytes = 0;
  let end = 0;
  for (const char of text) {
    const size = encoder.encode(char).length;
    if (bytes + size > limit) break;
    bytes += size;
    end += char.length;
  }
  return text.slice(0, end);
}
