// The column table's field order, stored on the column for everyone.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { apiClient } from "../../core/api";
import { toast } from "../../core/ui";
import { useListQueryKeys } from "./list-query-context";
import { readStoredOrder, resolveOrder } from "./table-columns";

export async function updateColumnOrder(columnId: number | string, order: readonly string[]): Promise<void> {
  await apiClient.put(`/pipeline/${columnId}/column-order`, { column_order: order });
}

const same = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((x, i) => x === b[i]);

/**
 * The shown order of a table's fields; a new arrangement is sent only when it
 * differs from both the stored order and the last one sent.
 */
export function useColumnOrder(column: { id: number | string; column_order?: unknown }, environmentId: number, all: readonly string[]) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const listKeys = useListQueryKeys();
  const storedText = JSON.stringify(readStoredOrder(column.column_order));
  const stored = useMemo(() => JSON.parse(storedText) as string[], [storedText]);
  const [arranged, setArranged] = useState<string[] | null>(null);
  const lastSent = useRef<string[] | null>(null);
  // the same order keeps its identity, so rows are not drawn again on every scroll frame
  const allText = all.join(",");
  const order = useMemo(() => resolveOrder(allText.split(","), arranged ?? stored), [allText, arranged, stored]);

  const arrange = useCallback(
    (next: string[]) => {
      const without = next.filter((id) => id !== "select");
      setArranged(without);
      if (same(without, stored) || (lastSent.current && same(without, lastSent.current))) return;
      lastSent.current = without;
      updateColumnOrder(column.id, without)
        .then(() => {
          void client.invalidateQueries({ queryKey: ["environment-board", environmentId] });
          for (const queryKey of listKeys()) void client.invalidateQueries({ queryKey });
        })
        .catch((error: unknown) => {
          console.warn("Failed to save column order to backend:", error);
          toast.error(t("error_updating_column_order", "Erro ao atualizar ordem da coluna."));
        });
    },
    [stored, column.id, client, environmentId, listKeys, t],
  );
  return { order, arrange };
}
