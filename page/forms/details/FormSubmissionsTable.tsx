import type { ColumnDef } from "@tanstack/react-table";
import { Inbox, PanelRightOpen } from "lucide-react";
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { formatWireTime } from "../../core/time";
import { Button, Empty, EmptyDescription, EmptyHeader, EmptyIcon, EmptyTitle } from "../../core/ui";
import { DataGrid, ROW_HEIGHTS, useDataGrid } from "../../grid";
import type { SubmissionCard } from "../model/form-records";

// the grid's short rows, and a row more for its header
const ROW = ROW_HEIGHTS.short.px;

export interface FormSubmissionsTableProps {
  cards: SubmissionCard[];
  onOpen: (uuid: string, title?: string) => void;
  activeCardUuid?: string | null;
}

/** The cards the form made, in the answer's order; each opens in the task details. */
export function FormSubmissionsTable({ cards, onOpen, activeCardUuid }: FormSubmissionsTableProps) {
  const { t } = useTranslation();
  const columns = useMemo<ColumnDef<SubmissionCard>[]>(
    () => [
      { id: "title", header: () => t("name_text", "Nome"), size: 260, minSize: 160, meta: { grow: true }, cell: ({ row }) => <span className="truncate">{row.original.title || "-"}</span> },
      { id: "email", header: () => t("e_mail", "E-mail"), size: 260, minSize: 160, meta: { grow: true }, cell: ({ row }) => <span className="truncate">{row.original.email || "-"}</span> },
      { id: "created_at", header: () => t("date_text", "Data"), size: 170, cell: ({ row }) => <span className="text-muted-foreground">{formatWireTime(row.original.created_at) || "-"}</span> },
      {
        id: "actions",
        header: () => <span className="ml-auto">{t("actions_text", "Ações")}</span>,
        size: 80,
        cell: ({ row }) => (
          <Button variant="ghost" size="icon-sm" className="ml-auto" aria-label={t("open_text", "Abrir")} onClick={() => onOpen(row.original.uuid, row.original.title)}>
            <PanelRightOpen />
          </Button>
        ),
      },
    ],
    [t, onOpen],
  );
  const grid = useDataGrid({ data: cards, columns, getRowId: (card) => String(card.id), readOnly: true, meta: { activeCardUuid } });

  if (cards.length === 0)
    return (
      <Empty className="rounded-2xl border border-dashed">
        <EmptyHeader>
          <EmptyIcon>
            <Inbox />
          </EmptyIcon>
          <EmptyTitle>{t("no_submissions", "Nenhum envio encontrado")}</EmptyTitle>
          <EmptyDescription>{t("submissions_will_appear_here", "As submissões aparecerão aqui assim que o formulário for usado.")}</EmptyDescription>
        </EmptyHeader>
      </Empty>
    );
  return (
    <div data-slot="form-submissions" className="rounded-2xl border bg-card">
      <DataGrid grid={grid} height={Math.min(cards.length, 12) * ROW + ROW} shortcuts={false} />
    </div>
  );
}
