import { useTranslation } from "react-i18next";
import { columnLabel } from "../../spreadsheets/column-mapping";
import type { SpreadsheetPreview } from "../../spreadsheets/spreadsheet-records";

const SHOWN_ROWS = 5;
const FADED_ROWS = 5;

/** The file's first rows as the service read them; every cell is drawn as text. */
export function SpreadsheetPreviewTable({ preview }: { preview: SpreadsheetPreview }) {
  const { t } = useTranslation();
  const columns = preview.csv_columns;
  return (
    <div className="flex min-h-0 flex-col gap-2">
      <div className="min-h-0 overflow-auto rounded-xl border border-border">
        <table className="w-full text-left text-xs" data-testid="spreadsheet-preview-table">
          <thead className="sticky top-0 bg-muted">
            <tr>
              {columns.map((header, i) => (
                <th key={i} scope="col" className="px-3 py-2 font-semibold whitespace-nowrap">
                  {columnLabel(header, i)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {preview.sample_rows.slice(0, SHOWN_ROWS).map((row, r) => (
              <tr key={r} className="border-t border-border">
                {columns.map((_, c) => (
                  <td key={c} className="max-w-48 truncate px-3 py-2">
                    {row[c]}
                  </td>
                ))}
              </tr>
            ))}
            {Array.from({ length: FADED_ROWS }, (_, r) => (
              <tr key={`faded-${r}`} aria-hidden="true" className="border-t border-border" style={{ opacity: 0.6 - r * 0.1 }}>
                {columns.map((_, c) => (
                  <td key={c} className="px-3 py-2">
                    <span className="block h-2.5 w-16 animate-pulse rounded bg-muted" />
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="text-xs text-muted-foreground">{t("spreadsheet_import_preview_note", "* Exibindo prévia dos dados originais do arquivo.")}</p>
    </div>
  );
}
