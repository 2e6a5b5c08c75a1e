// Query keys of the job lists, equal wherever the lists are read or refreshed.

export const spreadsheetJobKeys = {
  all: ["spreadsheet-jobs"] as const,
  list: (companyId: number) => ["spreadsheet-jobs", companyId] as const,
};

export const exportJobKeys = {
  all: ["export-jobs"] as const,
  list: (companyId: number) => ["export-jobs", companyId] as const,
};

/**
 * The key of one file's preview. The modification time is in it, so a changed
 * file of the same name and size is previewed again instead of reusing an
 * earlier upload's token.
 */
export const spreadsheetPreviewKey = (file: File | null, environmentUuid: string | null, skipRows: number | null) =>
  ["spreadsheet-preview", file?.name ?? "", file?.size ?? 0, file?.lastModified ?? 0, environmentUuid, skipRows] as const;
