import { useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { useMoveCardEnvironment } from "../../cards";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, toast } from "../../core/ui";
import { usePipelineColumns } from "../../environments";
import { whatsappKeys } from "../api/wp-keys";

export const DELETED_CARD_MOVE = "Não é possível mover um card excluído.";

interface Props {
  cardId: number | null;
  environmentId: number | null;
  environmentName: string;
  column: { id?: unknown; name?: unknown; color?: unknown } | null;
  deleted: boolean;
  /** The user's role in the row's environment reaches "edit". */
  canMove: boolean;
  /** The row is the selected contact: its threads are refreshed too. */
  selected: boolean;
}

function Chip({ column, environmentName }: Pick<Props, "column" | "environmentName">) {
  return (
    <span className="inline-flex max-w-32 items-center gap-1 rounded-full border px-1.5 text-[10px]" title={environmentName} data-testid="wp-column-chip">
      <span className="size-1.5 shrink-0 rounded-full" style={{ backgroundColor: String(column?.color ?? "#94a3b8") }} />
      <span className="truncate">{String(column?.name ?? "")}</span>
    </span>
  );
}

/** A lead's column; those who may edit the environment move the card from its menu. */
export function WpColumnChip(props: Props) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const columns = usePipelineColumns(props.canMove ? (props.environmentId ?? undefined) : undefined);
  const move = useMoveCardEnvironment();
  if (!props.column?.name) return null;
  if (!props.canMove) return <Chip column={props.column} environmentName={props.environmentName} />;
  const choose = (pipelineId: number) => {
    if (props.deleted) return void toast.error(DELETED_CARD_MOVE);
    if (!props.cardId || !props.environmentId) return;
    move.mutate(
      {
        cardId: props.cardId,
        pipelineId,
        environmentId: props.environmentId,
        sourcePipelineId: Number(props.column?.id) || null,
        sourceEnvironmentId: props.environmentId,
        options: { copy_data: true, copy_files: true },
      },
      {
        onSuccess: () => {
          toast.success(t("column_updated_successfully", "Coluna atualizada com sucesso!"));
          void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
          if (props.selected) void client.invalidateQueries({ queryKey: ["whatsapp", "card-messages"] });
        },
      },
    );
  };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger aria-label={`Coluna ${String(props.column.name)}`} onClick={(event) => event.stopPropagation()}>
        <Chip column={props.column} environmentName={props.environmentName} />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" onClick={(event) => event.stopPropagation()}>
        {columns.isLoading ? (
          <DropdownMenuItem disabled>{t("load_ing", "Carregando...")}</DropdownMenuItem>
        ) : (columns.data ?? []).length === 0 ? (
          <DropdownMenuItem disabled>{t("no_results_found", "Nenhum resultado encontrado.")}</DropdownMenuItem>
        ) : (
          (columns.data ?? []).map((column) => (
            <DropdownMenuItem key={String(column.id)} onSelect={() => choose(Number(column.id))}>
              <span className="size-2 rounded-full" style={{ backgroundColor: column.color ?? "#94a3b8" }} />
              {column.name}
            </DropdownMenuItem>
          ))
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
