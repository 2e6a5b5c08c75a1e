// A row's priority as a coloured flag with its menu: the choice shows at
// once and holds against older copies from the service for up to 5 s.
import { useEffect, useRef, useState } from "react";
import { Check, Flag } from "lucide-react";
import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useTranslation } from "../../core/translations";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Tooltip, TooltipContent, TooltipTrigger, toast } from "../../core/ui";
import { cardStore } from "../page-cards";
import { patchRow, type ChildPages } from "../child-rows";
import { normalisePriority, PRIORITIES, PRIORITY_COLOURS, type Priority } from "./priority";

const HOLD_MS = 5000;
const FAMILIES: QueryKey[] = [["cardData"], ["cardDataV2"], ["subtask"], ["environment-board"]];

export function PriorityCell({ cardId, priority, parentCardId, disabled, shouldInvalidate }: { cardId: number; priority: string | null | undefined; parentCardId: number | null; disabled: boolean; shouldInvalidate: boolean }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const fromData = normalisePriority(priority);
  const [held, setHeld] = useState<{ value: string | null } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // the hold ends when the data catch up, or after 5 s
  if (held && held.value === fromData) setHeld(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);

  const shown = held ? held.value : fromData;
  const colour = shown && shown in PRIORITY_COLOURS ? PRIORITY_COLOURS[shown as Priority] : null;

  const choose = async (picked: Priority) => {
    const next = picked === shown ? null : picked;
    setHeld({ value: next });
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setHeld(null), HOLD_MS);
    try {
      const write = await cardStore.writes.write({
        card: { id: cardId },
        patch: { priority: next },
        send: { op: "priority", cardId, priority: next, parentCardId },
        families: FAMILIES,
        changes: [[["subtask"], (data) => patchRow(data as ChildPages, cardId, { priority: next })]],
      });
      await write.answer;
      toast.success(t("priority_updated_successfully", "Prioridade atualizada com sucesso!"));
    } catch {
      setHeld(null);
      toast.error(t("priority_updated_error", "Erro ao atualizar a prioridade."));
    } finally {
      if (shouldInvalidate) for (const queryKey of FAMILIES) void client.invalidateQueries({ queryKey, refetchType: "none" });
    }
  };

  const label = shown ?? t("no_priority", "Sem prioridade");
  return (
    <DropdownMenu>
      <Tooltip>
        <TooltipTrigger asChild>
          <DropdownMenuTrigger asChild disabled={disabled}>
            <button
              type="button"
              aria-label={label}
              data-priority={shown ?? ""}
              className="flex size-6 items-center justify-center rounded-full border disabled:opacity-60"
              style={colour ? { backgroundColor: `${colour}1a`, borderColor: colour, color: colour } : { borderStyle: "dashed", borderColor: "#9ca3af", color: "#9ca3af" }}
            >
              <Flag className="size-3" />
            </button>
          </DropdownMenuTrigger>
        </TooltipTrigger>
        <TooltipContent>{label}</TooltipContent>
      </Tooltip>
      <DropdownMenuContent className="w-[130px]">
        {PRIORITIES.map((p) => (
          <DropdownMenuItem key={p} onSelect={() => void choose(p)}>
            <span aria-hidden className="size-2.5 rounded-full" style={{ backgroundColor: PRIORITY_COLOURS[p] }} />
            <span className="flex-1">{p}</span>
            {shown === p && <Check className="size-3.5" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
