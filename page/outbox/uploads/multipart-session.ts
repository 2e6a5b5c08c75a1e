import { MEBIBYTE } from "./file-checks";

export const MIN_PART_BYTES = 5 * MEBIBYTE;
export const MAX_PARTS = 10_000;
export const URLS_PER_SIGN = 20;
export const PARTS_IN_FLIGHT = 3;

export interface StoredPart {
  partNumber: number;
  /** Null when the storage hides the header from the page. */
  etag: string | null;
}

/** A resumable upload on the service, kept by the caller so a later call with the same file picks it up. */
export interface MultipartSession {
  uploadId: string;
  path: string;
  partSizeBytes: number;
  fileSizeBytes: number;
  parts: StoredPart[];
  serverSideParts: boolean;
  /** Known to be completable: the service lists parts, a part's ETag was readable, or the parts list answered. */
  completable?: boolean;
}

/** The service's proposal, never under 5 MiB, grown to stay within 10,000 parts. */
export const partSizeFor = (fileSize: number, proposed: number | null | undefined): number =>
  Math.max(proposed || MIN_PART_BYTES, MIN_PART_BYTES, Math.ceil(fileSize / MAX_PARTS));

export const partCountOf = (fileSize: number, partSize: number): number => Math.max(1, Math.ceil(fileSize / partSize));

export const partLength = (fileSize: number, partSize: number, partNumber: number): number =>
  Math.max(0, Math.min(partSize, fileSize - (partNumber - 1) * partSize));

export const sortedParts = (parts: Iterable<StoredPart>): StoredPart[] => [...parts].sort((a, b) => a.partNumber - b.partNumber);
