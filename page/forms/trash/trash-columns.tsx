import type { ColumnDef } from "@tanstack/react-table";
import { ChevronRight, ExternalLink, PanelRightOpen } from "lucide-react";
import type { TFunction } from "i18next";
import { Link } from "react-router";
import { pickCardPivot, trashItemTitle, type TrashItem, type TrashListType } from "../../trash";
import { formatDeletedAt } from "./format-deleted-at";
import { ContextChip, ItemColorDot } from "./trash-marks";

const dash = <span className="text-gray-400">—</span>;

const capitalise = (text: string) => text.replace(/(^|\s)(\p{L})/gu, (_m, space: string, letter: string) => space + letter.toUpperCase());

export interface ColumnContext {
  t: TFunction;
  language: string;
  companyUuid: string;
  openCard: (item: TrashItem) => void;
}

/** The columns of a tab after the check column. */
export function trashColumns(type: TrashListType, { t, language, companyUuid, openCard }: ColumnContext): ColumnDef<TrashItem>[] {
  const title: ColumnDef<TrashItem> = {
    id: "title",
    header: () => t("title_text", "Titulo"),
    size: 600,
    minSize: 200,
    meta: { grow: true },
    cell: ({ row }) => {
      const item = row.original;
      const name = trashItemTitle(type, item) || t("trash_untitled", "Sem título");
      return (
        <span className="flex min-w-0 flex-1 items-center gap-2">
          {type === "environments" && <ItemColorDot mark={item} />}
          <span className="truncate" data-slot="trash-row-title">
            {name}
          </span>
          {type === "cards" && item.uuid && (
            <button
              type="button"
              onClick={() => openCard(item)}
              className="ml-auto hidden shrink-0 items-center gap-1 rounded border border-gray-200 px-1.5 py-0.5 text-xs group-hover:inline-flex dark:border-(--d3)"
            >
              <PanelRightOpen className="size-3.5" />
              {t("open_text", "Abrir")}
            </button>
          )}
        </span>
      );
    },
  };
  const deletedAt: ColumnDef<TrashItem> = {
    id: "deleted_at",
    header: () => t("trash_deleted_at", "Excluído em"),
    size: 200,
    minSize: type === "cards" ? 150 : 200,
    cell: ({ row }) => <span className="truncate text-gray-500">{formatDeletedAt(row.original.deleted_at, language)}</span>,
  };
  if (type === "cards") {
    const place: ColumnDef<TrashItem> = {
      id: "place",
      header: () => t("environment_word", "Ambiente"),
      size: 400,
      minSize: 200,
      cell: ({ row }) => {
        const pivot = pickCardPivot(row.original);
        if (!pivot) return dash;
        const env = pivot.environment;
        return (
          <span className="flex min-w-0 flex-1 items-center gap-1">
            <ContextChip mark={env} />
            {env?.name && pivot.column?.name && <ChevronRight className="size-3.5 shrink-0 text-gray-400" />}
            <ContextChip mark={pivot.column} />
            {env?.uuid && (
              <Link
                to={`/c/${companyUuid}/e/${env.uuid}/k`}
                aria-label={env.name}
                className="ml-auto hidden shrink-0 rounded p-0.5 text-gray-500 group-hover:inline-flex hover:bg-gray-100"
              >
                <ExternalLink className="size-3.5" />
              </Link>
            )}
          </span>
        );
      },
    };
    return [title, place, deletedAt];
  }
  if (type === "pipelines") {
    return [
      title,
      { id: "environment", header: () => t("environment_word", "Ambiente"), size: 450, minSize: 450, cell: ({ row }) => (row.original.environment?.name ? <ContextChip mark={row.original.environment} /> : dash) },
      { id: "items", header: () => t("items_text", "Itens"), size: 150, cell: ({ row }) => row.original.cards_count },
      deletedAt,
    ];
  }
  if (type === "environments") {
    return [
      title,
      { id: "visibility", header: () => t("trash_visibility", "Visibilidade"), size: 150, minSize: 150, cell: ({ row }) => capitalise(row.original.visibility || "Público") },
      deletedAt,
    ];
  }
  return [
    title,
    { id: "related", header: () => t("trash_related_item", "Item relacionado"), size: 400, minSize: 200, cell: ({ row }) => row.original.card?.title || dash },
    deletedAt,
  ];
}
