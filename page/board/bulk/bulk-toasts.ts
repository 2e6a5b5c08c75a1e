// The toast after a bulk job: all done, partly done, or nothing done.
import type { TFunction } from "i18next";
import { toast } from "../../core/ui";
import { TRY_AGAIN, type BulkActionResult } from "./bulk-result";

export type BulkToastKind =
  | "delete"
  | "move"
  | "status"
  | "priority"
  | "due_date"
  | "responsible_add"
  | "responsible_remove"
  | "label_add"
  | "label_remove";

interface Texts {
  one: string;
  other: string;
  partial: string;
}

export const BULK_TOASTS: Readonly<Record<BulkToastKind, Texts>> = {
  delete: { one: "{{count}} item deletado com sucesso!", other: "{{count}} itens deletados com sucesso!", partial: "Exclusão parcialmente concluída" },
  move: { one: "{{count}} item movido com sucesso!", other: "{{count}} itens movidos com sucesso!", partial: "Movimentação parcialmente concluída" },
  status: { one: "Status atualizado em 1 item!", other: "Status atualizado em {{count}} itens!", partial: "Atualização parcial de status" },
  priority: { one: "Prioridade atualizada em 1 item!", other: "Prioridade atualizada em {{count}} itens!", partial: "Atualização parcial de prioridade" },
  due_date: { one: "Prazo atualizado em 1 item!", other: "Prazo atualizado em {{count}} itens!", partial: "Atualização parcial de prazo" },
  responsible_add: {
    one: "Responsável adicionado em 1 item!",
    other: "Responsável adicionado em {{count}} itens!",
    partial: "Atualização parcial de responsáveis",
  },
  responsible_remove: {
    one: "Responsável removido de 1 item!",
    other: "Responsável removido de {{count}} itens!",
    partial: "Remoção parcial de responsáveis",
  },
  label_add: { one: "Etiqueta adicionada em 1 item!", other: "Etiqueta adicionada em {{count}} itens!", partial: "Atualização parcial de etiquetas" },
  label_remove: { one: "Etiqueta removida de 1 item!", other: "Etiqueta removida de {{count}} itens!", partial: "Remoção parcial de etiquetas" },
};

/** Shows the toast of a result; one id per action kind, so a retry replaces the last toast. */
export function showBulkToast(t: TFunction, kind: BulkToastKind, result: BulkActionResult): void {
  const texts = BULK_TOASTS[kind];
  const key = `pipeline_data_bulk_${kind}`;
  const success = result.success_count ?? result.success_ids.length;
  const failed = result.failed.length;
  const id = `bulk-${kind}`;
  if (failed === 0 && success > 0) {
    toast.success(t(`${key}_success`, { count: success, defaultValue_one: texts.one, defaultValue_other: texts.other }), { id });
    return;
  }
  if (failed > 0 && success > 0) {
    const description = t("pipeline_data_bulk_partial_description", {
      defaultValue: "{{success}} {{successText}}; {{failed}} {{failedText}}.",
      success,
      failed,
      successText: t("pipeline_data_bulk_partial_success_text", { count: success, defaultValue_one: "item concluído", defaultValue_other: "itens concluídos" }),
      failedText: t("pipeline_data_bulk_partial_failed_text", { count: failed, defaultValue_one: "falhou", defaultValue_other: "falharam" }),
    });
    toast.success(t(`${key}_partial_title`, { defaultValue: texts.partial }), { id, description });
    return;
  }
  toast.error(t("pipeline_data_bulk_action_error", { defaultValue: "Não foi possível concluir a operação." }), {
    id,
    description: result.failed[0]?.message ?? t("try_again", { defaultValue: TRY_AGAIN }),
  });
}
