import { ArrowLeft, Users } from "lucide-react";
import { useNavigate, useParams } from "react-router";
import { Button, Skeleton, TableCell, TableRow } from "../../core/ui";
import { MainContentLayout } from "../../layout";
import { AdminHeaderToggle } from "../shared/AdminHeaderToggle";
import { ADMIN_CONTENT } from "../shared/content-look";
import { countLabel, shownDate } from "../shared/format";
import { RetryButton } from "../shared/RetryButton";
import { PlaceholderRows, ScrollTable, WideRow } from "../shared/ScrollTable";
import { useInterfaceLanguage } from "../shared/use-interface-language";
import { roleLabel } from "./workspace-records";
import { useAdminWorkspaceQuery } from "./workspaces-api";

const HEADS = ["Nome", "E-mail", "Telefone", "Papel", "Entrou em"] as const;

/** One company: its summary and the people linked to it. */
export default function WorkspaceDetailPage() {
  const { uuid } = useParams();
  const navigate = useNavigate();
  const language = useInterfaceLanguage();
  const workspace = useAdminWorkspaceQuery(uuid);
  const detail = workspace.data;

  return (
    <MainContentLayout headerTitle="Espaço de Trabalho" hideSearch headerRightContent={<AdminHeaderToggle />} contentClassName={ADMIN_CONTENT}>
      <Button variant="ghost" size="sm" className="self-start" onClick={() => void navigate("/admin/espacos")}>
        <ArrowLeft aria-hidden="true" />
        Voltar
      </Button>
      {workspace.isError && (
        <div role="alert" className="flex items-center justify-between gap-3 rounded-lg border border-destructive/40 bg-destructive/10 px-4 py-3 text-sm text-destructive">
          Falha ao carregar o espaço.
          <RetryButton onRetry={() => void workspace.refetch()} />
        </div>
      )}
      <section data-slot="workspace-summary" className="rounded-xl border bg-card p-5">
        {workspace.isLoading ? (
          <div className="flex flex-col gap-2">
            <Skeleton className="h-6 w-48" />
            <Skeleton className="h-4 w-72" />
          </div>
        ) : detail ? (
          <>
            <h2 className="flex items-center gap-2 text-lg font-semibold">
              <span className="size-3 rounded-full" style={{ background: detail.color }} aria-hidden="true" />
              {detail.name || "—"}
            </h2>
            <p className="mt-1 flex flex-wrap items-center gap-x-4 gap-y-1 text-sm text-muted-foreground">
              <span>Responsável: {detail.owner_name || "—"}</span>
              <span className="flex items-center gap-1">
                <Users className="size-4" aria-hidden="true" />
                {countLabel(detail.members_count, "membro")}
              </span>
              <span>Criado em: {shownDate(detail.created_at, language)}</span>
            </p>
          </>
        ) : null}
      </section>
      <p className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">Pessoas vinculadas</p>
      <ScrollTable heads={HEADS} slot="workspace-members" minWidth={640}>
        {workspace.isLoading ? (
          <PlaceholderRows rows={5} columns={HEADS.length} />
        ) : !detail ? null : detail.members.length === 0 ? (
          <WideRow columns={HEADS.length}>Nenhuma pessoa vinculada a este espaço.</WideRow>
        ) : (
          detail.members.map((member) => (
            <TableRow key={member.key} data-slot="workspace-member">
              <TableCell className="font-medium">{member.name || "—"}</TableCell>
              <TableCell>{member.email || "—"}</TableCell>
              <TableCell>{member.phone || "—"}</TableCell>
              <TableCell>{roleLabel(member.role)}</TableCell>
              <TableCell>{shownDate(member.joined_at, language)}</TableCell>
            </TableRow>
          ))
        )}
      </ScrollTable>
    </MainContentLayout>
  );
}
