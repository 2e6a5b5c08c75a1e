// The records a file cell holds: read from its value, or made for a file just taken.
import type { GridFileRecord } from "./grid-types";

/** The file records in a cell's value; anything else counts as none. */
export const fileRecordsOf = (value: unknown): GridFileRecord[] => (Array.isArray(value) ? (value as GridFileRecord[]).filter((f) => f && typeof f.name === "string") : []);

/** A record for a file kept on this page only, at a local address. */
export const localRecord = (file: File): GridFileRecord => ({
  id: `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`,
  name: file.name,
  size: file.size,
  type: file.type,
  url: typeof URL.createObjectURL === "function" ? URL.createObjectURL(file) : undefined,
});
