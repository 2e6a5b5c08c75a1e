import { useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useOptionalEnterpriseContext } from "../../companies";
import { colorOptions } from "../../core/components";
import { cn, Popover, PopoverContent, PopoverTrigger, toast } from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { drawChange } from "../../cards";
import { environmentBoards, onColumns, writeColumns } from "../columns/column-write";
import { pipelineStore } from "../columns/page-pipelines";
import type { BoardPipeline } from "../data/board-types";

export interface NewColumnButtonProps {
  /** The created column's service id and the temporary id it had; the board maps one to the other and scrolls to it. */
  onCreated?: (serviceId: number | string, temporaryId: number) => void;
}

type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj | null => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : null);

/** The created column takes the service's id and place in place of the page's. */
const confirmColumn = (temporaryId: number, answer: Obj | null) =>
  onColumns((columns) =>
    columns.map((column) =>
      column.client_key !== temporaryId ? column : { ...column, id: (answer?.id as number | undefined) ?? column.id, is_optimistic: false, sort: typeof answer?.sort === "number" ? answer.sort : column.sort },
    ),
  );

/** The pipeline of a create answer: the answer itself or its `pipeline` / `data`. */
function pipelineOf(answer: unknown): Obj | null {
  const record = asObj(answer);
  return asObj(record?.pipeline) ?? asObj(record?.data) ?? (record && "id" in record ? record : null);
}

/** "Nova Coluna": a popover that creates a column with a colour or an emoji. */
export function NewColumnButton({ onCreated }: NewColumnButtonProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id;
  const { environment } = useEnvironmentContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const [open, setOpen] = useState(false);
  const [name, setName] = useState("");
  const [color, setColor] = useState<string | null>(null);
  const [emoji, setEmoji] = useState("");
  const [pending, setPending] = useState(false);

  if (!hasMinPermission("complete_access") || !environment) return null;
  const environmentId = environment.id;

  const save = async () => {
    if (!hasMinPermission("edit")) return;
    const typed = name.trim();
    if (typed === "") {
      toast.error("Digite o nome da coluna!");
      return;
    }
    const chosenEmoji = emoji.trim();
    if (!color && chosenEmoji === "") {
      toast.error("Selecione uma cor ou um emoji!");
      return;
    }
    setOpen(false);
    setName("");
    setColor(null);
    setEmoji("");
    setPending(true);
    const now = Date.now();
    const uuid = crypto.randomUUID();
    const boards = environmentBoards(environmentId);
    const column = { id: now, uuid, client_key: now, is_optimistic: true, name: typed, color, photo: chosenEmoji || null, hide: 0, only_responsable_card: 0, sort: now };
    try {
      const answer = await writeColumns(client, {
        changes: [[boards, onColumns((columns) => [...columns, column as BoardPipeline])]],
        send: () => pipelineStore.pipelineQueue.queueCreatePipeline(typed, companyId, environmentId, color, 0, chosenEmoji || null, uuid, now),
      });
      const created = pipelineOf(answer);
      drawChange(client, [boards, confirmColumn(now, created)]);
      toast.success("Coluna cadastrada com sucesso!");
      if (created?.id !== undefined) onCreated?.(created.id as number | string, now);
    } catch {
      toast.error("Erro ao criar coluna.");
    } finally {
      setPending(false);
      void client.invalidateQueries({ queryKey: boards });
    }
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button
          type="button"
          data-slot="new-column"
          className="flex h-10 w-[300px] shrink-0 items-center justify-center gap-1.5 rounded-xl border border-dashed border-gray-300 text-sm font-medium text-gray-600 hover:bg-white"
        >
          <Plus className="size-4" aria-hidden="true" />
          {t("new_column", "Nova Coluna")}
        </button>
      </PopoverTrigger>
      <PopoverContent align="start" className="flex w-72 flex-col gap-3">
        <div className="flex items-center gap-2">
          <input
            aria-label="Escolher cor ou emoji"
            value={emoji}
            maxLength={8}
            placeholder="🙂"
            onChange={(event) => {
              setEmoji(event.target.value);
              if (event.target.value.trim() !== "") setColor(null);
            }}
            className="size-9 rounded-lg border text-center text-lg"
          />
          <input
            autoFocus
            value={name}
            onChange={(event) => setName(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") void save();
            }}
            placeholder="Nome da coluna.."
            className="h-9 min-w-0 flex-1 rounded-lg border px-2 text-sm"
          />
        </div>
        <div className="flex flex-wrap gap-1.5" role="radiogroup" aria-label="Cores">
          {colorOptions.map((option) => (
            <button
              key={option.name}
              type="button"
              role="radio"
              aria-checked={color === option.hex}
              aria-label={option.name}
              onClick={() => {
                setColor(option.hex);
                setEmoji("");
              }}
              className={cn("size-6 rounded-full ring-offset-2", color === option.hex && "ring-2 ring-gray-800")}
              style={{ backgroundColor: option.hex }}
            />
          ))}
        </div>
        <button
          type="button"
          disabled={pending}
          onClick={() => void save()}
          className="h-9 rounded-lg bg-vorn text-sm font-medium text-white disabled:opacity-60"
        >
          {pending ? "Salvando..." : "Salvar"}
        </button>
      </PopoverContent>
    </Popover>
  );
}
