import type { SpreadsheetPreview } from "./spreadsheet-records";

/** Whether the first line looks like a title above the headers: the service says so, or most headers are blank. */
export function showsTitleRowWarning(preview: Pick<SpreadsheetPreview, "detected_title_row" | "csv_columns"> | null | undefined): boolean {
  if (!preview) return false;
  const blank = preview.csv_columns.filter((header) => header.trim() === "").length;
  return preview.detected_title_row || blank > preview.csv_columns.length / 2;
}
