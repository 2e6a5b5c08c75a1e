// The texts of the board's delete confirmations: what goes to the trash
// (tasks and columns can be brought back from there).

export type TrashItemKind = "item" | "column";

export interface TrashConfirmCopy {
  title: string;
  description: string;
}

type Translate = (key: string, fallback: string, values?: Record<string, unknown>) => string;

export function trashDeleteConfirmCopy(kind: TrashItemKind, name: string, t: Translate): TrashConfirmCopy {
  if (kind === "column") {
    return {
      title: t("trash_confirm_column_title", "Excluir coluna?"),
      description: t("trash_confirm_column_description", "A coluna \"{{name}}\" e as suas tarefas vão para a lixeira, de onde podem ser restauradas.", { name }),
    };
  }
  return {
    title: t("trash_confirm_item_title", "Excluir tarefa?"),
    description: t("trash_confirm_item_description", "\"{{name}}\" vai para a lixeira, de onde pode ser restaurada.", { name }),
  };
}
