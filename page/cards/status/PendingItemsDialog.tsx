// Lists what keeps a card from being completed (open subtasks and checklist
// items) and can complete them all at once.
import { CheckSquare, ListTree } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useSearchParams } from "react-router";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Spinner, toast } from "../../core/ui";
import { finishAllPending } from "../card-api";
import type { PendingGroup, PendingItems } from "./pending-items";

export interface PendingItemsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  cardId: number;
  cardUuid?: string | null;
  pending: PendingItems;
  onConcluded?: () => void;
}

const SHOWN = 3;

function Section({ icon, label, group, onSeeAll }: { icon: ReactNode; label: string; group: PendingGroup; onSeeAll: () => void }) {
  const { t } = useTranslation();
  return (
    <section className="space-y-1.5" aria-label={label}>
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        {icon}
        {label} ({group.total})
      </h3>
      <ul className="space-y-1">
        {group.data.slice(0, SHOWN).map((item) => (
          <li key={item.id} className="flex items-center gap-2 rounded-md px-2 py-1 text-sm hover:bg-muted" style={{ paddingLeft: 8 + 20 * (item.depth ?? 0) }}>
            <span className="size-3 shrink-0 rounded-full border border-[#999]" aria-hidden />
            <span className="min-w-0 flex-1 truncate">{item.title || `#${item.id}`}</span>
            {item.priority ? <span className="shrink-0 text-xs text-muted-foreground">{item.priority}</span> : null}
            {item.responsibles?.length ? (
              <span className="max-w-[120px] shrink-0 truncate text-xs text-muted-foreground">{item.responsibles.map((r) => r.name).join(", ")}</span>
            ) : null}
          </li>
        ))}
      </ul>
      {group.total > SHOWN ? (
        <button type="button" className="text-xs font-medium text-primary hover:underline" onClick={onSeeAll}>
          {t("see_all", "Ver todos")}
        </button>
      ) : null}
    </section>
  );
}

export function PendingItemsDialog({ open, onOpenChange, cardId, cardUuid, pending, onConcluded }: PendingItemsDialogProps) {
  const { t } = useTranslation();
  const [, setSearchParams] = useSearchParams();
  const [running, setRunning] = useState(false);
  const { subtasks, checklists } = pending;
  const nothing = subtasks.data.length === 0 && checklists.data.length === 0;

  // the task details follow `open_task` and `tab` in the address
  const seeAll = (tab: "subtasks" | "checklists") => {
    setSearchParams((params) => {
      const next = new URLSearchParams(params);
      next.set("tab", tab);
      if (cardUuid) next.set("open_task", cardUuid);
      return next;
    });
    onOpenChange(false);
  };

  const concludeAll = async () => {
    setRunning(true);
    try {
      const answer = await finishAllPending(cardId);
      toast.success(answer.message ?? t("all_pending_concluded", "Pendências concluídas"));
      onOpenChange(false);
      onConcluded?.();
    } catch {
      toast.error(t("error_concluding_pending_items", "Erro ao concluir as pendências"));
    } finally {
      setRunning(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-[512px]" onClick={(event) => event.stopPropagation()}>
        <DialogHeader>
          <DialogTitle>{t("pending_items_title", "Existem pendências nesta tarefa")}</DialogTitle>
          <DialogDescription>
            {t("pending_items_description", "Conclua as subtarefas e os itens de checklist pendentes antes de finalizar esta tarefa.")}
          </DialogDescription>
        </DialogHeader>
        <div className="max-h-[60vh] space-y-4 overflow-y-auto">
          {subtasks.total > 0 ? (
            <Section icon={<ListTree className="size-4" />} label={t("sub_tasks", "Subtarefas")} group={subtasks} onSeeAll={() => seeAll("subtasks")} />
          ) : null}
          {checklists.total > 0 ? (
            <Section icon={<CheckSquare className="size-4" />} label={t("checklists_text", "Checklists")} group={checklists} onSeeAll={() => seeAll("checklists")} />
          ) : null}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={() => onOpenChange(false)}>
            {t("close", "Fechar")}
          </Button>
          <Button disabled={nothing || running} onClick={() => void concludeAll()}>
            {running ? <Spinner className="size-4" /> : null}
            {t("conclude_all_pending", "Concluir todas as pendentes")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
