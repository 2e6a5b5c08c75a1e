import { useState } from "react";
import { useParams } from "react-router";
import { useDebounce } from "../../core/hooks";
import { Badge, Input, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, TableCell, TableRow } from "../../core/ui";
import { MainContentLayout } from "../../layout";
import { AdminHeaderToggle } from "../shared/AdminHeaderToggle";
import { ADMIN_CONTENT } from "../shared/content-look";
import { shownDate } from "../shared/format";
import { Pager } from "../shared/Pager";
import { RetryButton } from "../shared/RetryButton";
import { PlaceholderRows, ScrollTable, WideRow } from "../shared/ScrollTable";
import { SearchField } from "../shared/SearchField";
import { useInterfaceLanguage } from "../shared/use-interface-language";
import { anyFilter, clientParams, type ClientFilters } from "./client-params";
import { onboardingBadge, ONBOARDING_STAGES, statusOfSegment, type AdminClient, type OnboardingStage, type SacStatus } from "./client-records";
import { useAdminClients, useClientStatusMutation } from "./clients-api";
import { StatusPill } from "./StatusPill";

const HEADS = ["Nome", "E-mail", "Telefone", "Empresa(s)", "Atendimento", "Onboarding", "Cadastrado em"] as const;
const ALL_STAGES = "all";
const SEARCH_SETTLE_MS = 400;

interface OwnFilters {
  search: string;
  onboardingStage?: OnboardingStage;
  createdFrom: string;
  createdTo: string;
  page: number;
  /** the route's status the page number belongs to; another status starts on page 1 */
  segment: string | undefined;
}

/** The clients by follow-up status, with search and filters, and the status changed in place. */
export default function ClientsListPage() {
  const { status: segment } = useParams();
  const language = useInterfaceLanguage();
  const status = statusOfSegment(segment);
  const [typed, setTyped] = useState("");
  const settled = useDebounce(typed, SEARCH_SETTLE_MS).trim();
  const [own, setOwn] = useState<OwnFilters>({ search: "", createdFrom: "", createdTo: "", page: 1, segment });
  const page = own.segment === segment ? own.page : 1;
  const change = (next: Partial<OwnFilters>) => setOwn((current) => ({ ...current, page: 1, segment, ...next }));

  // the settled text and page 1 in one step, so a search costs one request
  if (own.search !== settled) setOwn({ ...own, search: settled, page: 1, segment });

  const filters: ClientFilters = { ...own, status: status?.key, page };
  const clients = useAdminClients(clientParams(filters));
  const statusChange = useClientStatusMutation();
  const [pendingRow, setPendingRow] = useState<number | null>(null);
  const choose = (client: AdminClient, next: SacStatus) => {
    setPendingRow(client.id);
    statusChange
      .mutateAsync({ id: client.id, status: next })
      .catch(() => undefined)
      .finally(() => setPendingRow(null));
  };

  const answer = clients.data;
  const lastPage = answer?.last_page ?? 1;
  const currentPage = answer?.current_page ?? page;

  return (
    <MainContentLayout headerTitle="Clientes" hideSearch headerRightContent={<AdminHeaderToggle />} contentClassName={ADMIN_CONTENT}>
      <p className="text-sm text-muted-foreground">
        Atendimento dos clientes — <strong className="text-foreground">{status?.label ?? "Todos"}</strong>. O status fica salvo separado, sem alterar o cadastro do cliente.
      </p>
      <div data-slot="clients-filters" className="flex flex-col gap-2 lg:flex-row lg:items-center">
        <SearchField value={typed} onChange={setTyped} placeholder="Buscar por nome, e-mail ou telefone…" className="relative w-full lg:w-80" />
        <Select value={own.onboardingStage ?? ALL_STAGES} onValueChange={(value) => change({ onboardingStage: value === ALL_STAGES ? undefined : (value as OnboardingStage) })}>
          <SelectTrigger size="sm" aria-label="Onboarding" className="w-full lg:w-52">
            <SelectValue placeholder="Onboarding: todos" />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value={ALL_STAGES}>Onboarding: todos</SelectItem>
            {ONBOARDING_STAGES.map((stage) => (
              <SelectItem key={stage.key} value={stage.key}>
                {stage.label}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <div className="flex items-center gap-2 text-sm text-muted-foreground">
          <span>Cadastro:</span>
          <Input
            type="date"
            aria-label="Cadastro a partir de"
            className="h-8 w-auto"
            value={own.createdFrom}
            max={own.createdTo || undefined}
            onChange={(event) => change({ createdFrom: event.target.value })}
          />
          <span>até</span>
          <Input
            type="date"
            aria-label="Cadastro até"
            className="h-8 w-auto"
            value={own.createdTo}
            min={own.createdFrom || undefined}
            onChange={(event) => change({ createdTo: event.target.value })}
          />
        </div>
      </div>
      <ScrollTable heads={HEADS} slot="clients-table" minWidth={980}>
        {clients.isPending ? (
          <PlaceholderRows rows={10} columns={HEADS.length} />
        ) : clients.isError ? (
          <WideRow columns={HEADS.length}>
            <span className="mr-3">Falha ao carregar clientes.</span>
            <RetryButton onRetry={() => void clients.refetch()} />
          </WideRow>
        ) : answer && answer.data.length === 0 ? (
          <WideRow columns={HEADS.length}>{anyFilter(filters) ? "Nenhum cliente encontrado para este filtro." : "Nenhum cliente cadastrado ainda."}</WideRow>
        ) : (
          answer?.data.map((client) => {
            const badge = onboardingBadge(client);
            return (
              <TableRow key={client.key} data-slot="client-row">
                <TableCell className="font-medium">{client.name || "—"}</TableCell>
                <TableCell>{client.email || "—"}</TableCell>
                <TableCell className="text-muted-foreground">{client.phone || "—"}</TableCell>
                <TableCell>
                  <span className="block max-w-[220px] truncate" title={client.enterprises_names || undefined}>
                    {client.enterprises_names || "—"}
                  </span>
                </TableCell>
                <TableCell>
                  <StatusPill status={client.sac_status} pending={pendingRow === client.id} onChoose={(next) => choose(client, next)} />
                </TableCell>
                <TableCell>
                  <Badge variant={badge.done ? "default" : "secondary"}>{badge.label}</Badge>
                </TableCell>
                <TableCell>{shownDate(client.created_at, language, true)}</TableCell>
              </TableRow>
            );
          })
        )}
      </ScrollTable>
      <Pager
        count={`${answer?.total ?? 0} ${answer?.total === 1 ? "cliente" : "clientes"}`}
        fetching={clients.isFetching}
        page={currentPage}
        pages={lastPage}
        canGoBack={page > 1}
        canGoOn={currentPage < lastPage}
        onBack={() => setOwn((current) => ({ ...current, segment, page: Math.max(1, page - 1) }))}
        onOn={() => setOwn((current) => ({ ...current, segment, page: page + 1 }))}
      />
    </MainContentLayout>
  );
}
