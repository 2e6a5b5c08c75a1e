import { ChevronRight } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { useDebounce } from "../../core/hooks";
import { TableCell, TableRow } from "../../core/ui";
import { MainContentLayout } from "../../layout";
import { AdminHeaderToggle } from "../shared/AdminHeaderToggle";
import { ADMIN_CONTENT } from "../shared/content-look";
import { countLabel, shownDate } from "../shared/format";
import { Pager } from "../shared/Pager";
import { RetryButton } from "../shared/RetryButton";
import { PlaceholderRows, ScrollTable, WideRow } from "../shared/ScrollTable";
import { SearchField } from "../shared/SearchField";
import { useInterfaceLanguage } from "../shared/use-interface-language";
import { useAdminWorkspacesQuery, workspaceParams } from "./workspaces-api";

const HEADS = ["Espaço", "Membros", "Responsável", "Criado em"] as const;

/** Every customer company, searchable and paged; a row opens the company. */
export default function WorkspacesListPage() {
  const navigate = useNavigate();
  const language = useInterfaceLanguage();
  const [typed, setTyped] = useState("");
  const settledText = useDebounce(typed, 400).trim();
  const [{ search, page }, setList] = useState({ search: "", page: 1 });
  // a settled search starts again on page 1, in the same render, so it costs one request
  if (search !== settledText) setList({ search: settledText, page: 1 });
  const list = useAdminWorkspacesQuery(workspaceParams(search, page));
  const answer = list.data;
  const lastPage = answer?.last_page ?? 1;

  return (
    <MainContentLayout headerTitle="Espaços de Trabalho" hideSearch headerRightContent={<AdminHeaderToggle />} contentClassName={ADMIN_CONTENT}>
      <div className="flex flex-col gap-2 lg:flex-row lg:items-center lg:justify-between">
        <p className="truncate text-sm text-muted-foreground">Todos os espaços de trabalho (empresas). Clique em um para ver os membros e os detalhes.</p>
        <SearchField value={typed} onChange={setTyped} placeholder="Buscar por nome do espaço…" />
      </div>
      <ScrollTable heads={HEADS} slot="workspaces-table" minWidth={640}>
        {list.isPending ? (
          <PlaceholderRows rows={10} columns={HEADS.length} />
        ) : list.isError ? (
          <WideRow columns={HEADS.length}>
            <span className="mr-3">Falha ao carregar os espaços.</span>
            <RetryButton onRetry={() => void list.refetch()} />
          </WideRow>
        ) : answer && answer.data.length === 0 ? (
          <WideRow columns={HEADS.length}>{search ? "Nenhum espaço encontrado." : "Nenhum espaço cadastrado ainda."}</WideRow>
        ) : (
          answer?.data.map((workspace) => (
            <TableRow
              key={workspace.key}
              data-slot="workspace-row"
              className="cursor-pointer"
              tabIndex={0}
              onClick={() => void navigate(`/admin/espacos/${encodeURIComponent(workspace.uuid)}`)}
              onKeyDown={(event) => event.key === "Enter" && void navigate(`/admin/espacos/${encodeURIComponent(workspace.uuid)}`)}
            >
              <TableCell>
                <span className="flex items-center gap-2 font-medium">
                  <span className="size-2.5 shrink-0 rounded-full" style={{ background: workspace.color }} aria-hidden="true" />
                  {workspace.name || "—"}
                </span>
              </TableCell>
              <TableCell>{workspace.members_count}</TableCell>
              <TableCell>{workspace.owner_name || "—"}</TableCell>
              <TableCell>
                <span className="flex items-center justify-between gap-2">
                  {shownDate(workspace.created_at, language)}
                  <ChevronRight className="size-4 text-muted-foreground" aria-hidden="true" />
                </span>
              </TableCell>
            </TableRow>
          ))
        )}
      </ScrollTable>
      <Pager
        count={countLabel(answer?.total ?? 0, "espaço")}
        fetching={list.isFetching}
        page={answer?.current_page ?? page}
        pages={lastPage}
        canGoBack={page > 1}
        canGoOn={page < lastPage}
        onBack={() => setList((current) => ({ ...current, page: Math.max(1, current.page - 1) }))}
        onOn={() => setList((current) => ({ ...current, page: current.page + 1 }))}
      />
    </MainContentLayout>
  );
}
