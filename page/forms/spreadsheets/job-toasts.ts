// The company-wide announcement of finished and failed jobs: a toast on any
// screen of the company, and a refresh of the lists (and, after an import,
// of the folder tree, where a new environment shows up).
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import type { TFunction } from "i18next";
import { useTranslation } from "react-i18next";
import { useCompanyChannel } from "../../core/push";
import { toast } from "../../core/ui";
import { exportJobKeys, spreadsheetJobKeys } from "./spreadsheet-keys";
import { isCompanyId } from "./spreadsheet-jobs";

interface JobEvent {
  status: string;
  filename: string;
  error_message: string | null;
}

const readEvent = (payload: unknown): JobEvent => {
  const p = typeof payload === "object" && payload !== null ? (payload as Record<string, unknown>) : {};
  return {
    status: typeof p.status === "string" ? p.status : "",
    filename: typeof p.filename === "string" ? p.filename : "",
    error_message: typeof p.error_message === "string" && p.error_message !== "" ? p.error_message : null,
  };
};

export interface ToastSurface {
  success(title: string, options?: { description?: string }): unknown;
  error(title: string, options?: { description?: string }): unknown;
}

export function onImportUpdated(payload: unknown, companyId: number, client: QueryClient, t: TFunction, toasts: ToastSurface = toast): void {
  const event = readEvent(payload);
  if (event.status === "done") {
    toasts.success(t("spreadsheet_import_done", { filename: event.filename, defaultValue: 'Importação "{{filename}}" concluída' }));
    void client.invalidateQueries({ queryKey: ["folders"] });
  } else if (event.status === "failed") {
    toasts.error(t("spreadsheet_import_failed", { filename: event.filename, defaultValue: 'Importação "{{filename}}" falhou' }), {
      description: event.error_message ?? t("try_again_hint", "Tente novamente."),
    });
  }
  void client.invalidateQueries({ queryKey: spreadsheetJobKeys.list(companyId) });
}

export function onExportUpdated(payload: unknown, companyId: number, client: QueryClient, t: TFunction, toasts: ToastSurface = toast): void {
  const event = readEvent(payload);
  if (event.status === "done") {
    toasts.success(t("spreadsheet_export_done", { filename: event.filename, defaultValue: 'Exportação "{{filename}}" concluída' }));
  } else if (event.status === "failed") {
    // the service's message of an export is not shown
    toasts.error(t("spreadsheet_export_failed", { filename: event.filename, defaultValue: 'Exportação "{{filename}}" falhou' }), {
      description: t("try_again_hint", "Tente novamente."),
    });
  }
  void client.invalidateQueries({ queryKey: exportJobKeys.list(companyId) });
}

export function useSpreadsheetJobToasts(companyId: number | null | undefined): void {
  const client = useQueryClient();
  const { t } = useTranslation();
  useCompanyChannel(isCompanyId(companyId) ? companyId : null, {
    "spreadsheet.import.updated": (payload: unknown) => isCompanyId(companyId) && onImportUpdated(payload, companyId, client, t),
    "spreadsheet.export.updated": (payload: unknown) => isCompanyId(companyId) && onExportUpdated(payload, companyId, client, t),
  });
}
