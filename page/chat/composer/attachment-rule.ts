import type { DragEvent } from "react";
import { MEBIBYTE } from "../../outbox";

export const MAX_FILES_PER_MESSAGE = 10;
/** 50 MiB: a larger file never travels in a message. */
export const MAX_FILE_BYTES = 50 * MEBIBYTE;

export interface AttachmentOutcome {
  /** The files kept, in order: those attached before, then the new ones that fit. */
  files: File[];
  added: File[];
  /** Names of files refused for their size. */
  tooLarge: string[];
  /** Some accepted files had no room left. */
  overLimit: boolean;
}

/**
 * One rule for every way a file arrives: too large is refused by name, and at
 * most ten are kept; `alsoKept` counts files kept from before that are not in `attached`.
 */
export function attachFiles(attached: readonly File[], incoming: Iterable<File>, alsoKept = 0): AttachmentOutcome {
  const tooLarge: string[] = [];
  const accepted: File[] = [];
  for (const file of incoming) {
    if (file.size > MAX_FILE_BYTES) tooLarge.push(file.name);
    else accepted.push(file);
  }
  const room = Math.max(0, MAX_FILES_PER_MESSAGE - attached.length - alsoKept);
  const added = accepted.slice(0, room);
  return { files: [...attached, ...added], added, tooLarge, overLimit: accepted.length > room };
}

/** Whether a drag brings files (and not text or a link), so a drop zone only lights up for them. */
export const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes("Files");
