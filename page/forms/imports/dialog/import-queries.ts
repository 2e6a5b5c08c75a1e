// The preview of the dialog's file and the import call.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { spreadsheetApi } from "../../spreadsheets/spreadsheet-api";
import { spreadsheetJobKeys, spreadsheetPreviewKey } from "../../spreadsheets/spreadsheet-keys";
import type { SpreadsheetImportRequest } from "../../spreadsheets/import-request";

const FRESH_MS = 5 * 60_000;

/**
 * The file's preview. An upload is not repeated on its own: a failure waits
 * for the user's "Tentar novamente", since each try sends the whole file.
 */
export function useSpreadsheetPreview(file: File | null, environmentUuid: string | null, enabled: boolean, skipRows: 1 | null) {
  return useQuery({
    queryKey: spreadsheetPreviewKey(file, environmentUuid, skipRows),
    queryFn: async () => (await spreadsheetApi.preview(file as File, environmentUuid, skipRows)).data,
    enabled: enabled && file !== null,
    staleTime: FRESH_MS,
    retry: false,
    refetchOnWindowFocus: false,
  });
}

/** The import call; the job list is read again at once, so the new job shows while it waits. */
export function useSpreadsheetImport() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (request: SpreadsheetImportRequest) => spreadsheetApi.import(request),
    onSuccess: () => client.invalidateQueries({ queryKey: spreadsheetJobKeys.all }),
  });
}
