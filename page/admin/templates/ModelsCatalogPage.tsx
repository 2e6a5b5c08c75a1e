import { useState } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { TemplateCard, type EnvironmentModel } from "../../environments";
import { MainContentLayout } from "../../layout";
import { cn, Skeleton } from "../../core/ui";
import { useAdminModels, usePendingModels } from "./admin-api";
import { HeaderSearchInput } from "./HeaderSearchInput";

type Tab = "active" | "pending";
const APPROVED = { status: "approved" };

/** Staff catalogue: approved templates and those waiting for review. */
export default function ModelsCatalogPage() {
  const navigate = useNavigate();
  const [params, setParams] = useSearchParams();
  const tab: Tab = params.get("tab") === "pending" ? "pending" : "active";
  const [search, setSearch] = useState("");
  const approved = useAdminModels(APPROVED);
  const pending = usePendingModels();
  const query = tab === "active" ? approved : pending;
  const needle = search.trim().toLowerCase();
  const shown = (query.data ?? []).filter((model) => needle === "" || (model.name ?? "").toLowerCase().includes(needle));
  const choose = (next: Tab) => setParams(next === "active" ? {} : { tab: next }, { replace: true });
  const card = (model: EnvironmentModel) => (
    <TemplateCard
      key={model.id}
      model={model}
      onOpen={tab === "pending" ? () => void navigate(`/admin/models/catalog/${model.id}`) : undefined}
    />
  );

  return (
    <MainContentLayout headerTitle="Catálogo" headerRightContent={<HeaderSearchInput value={search} onChange={setSearch} placeholder="Buscar modelo..." />}>
      <div data-slot="admin-models-catalog" className="flex flex-col gap-4 p-6">
        <div role="tablist" className="flex self-start rounded-lg bg-muted p-1">
          {(["active", "pending"] as const).map((entry) => (
            <button
              key={entry}
              type="button"
              role="tab"
              aria-selected={tab === entry}
              onClick={() => choose(entry)}
              className={cn("rounded-md px-3 py-1 text-sm text-muted-foreground", tab === entry && "bg-background font-medium text-foreground shadow-sm")}
            >
              {entry === "active" ? "Ativos" : "Pendentes"}
            </button>
          ))}
        </div>
        {query.isLoading ? (
          <div className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-4">
            {Array.from({ length: 4 }, (_, index) => (
              <Skeleton key={index} className="h-60 rounded-xl" />
            ))}
          </div>
        ) : query.isError ? (
          <p className="py-10 text-center text-destructive">{tab === "active" ? "Erro ao carregar modelos ativos." : "Erro ao carregar modelos pendentes."}</p>
        ) : shown.length === 0 ? (
          <div className="py-16 text-center">
            <p className="font-semibold">Nada por aqui</p>
            <p className="text-sm text-muted-foreground">
              {needle ? `Nenhum modelo corresponde a "${search.trim()}".` : tab === "active" ? "Nenhum modelo aprovado no catálogo." : "Não há modelos aguardando aprovação."}
            </p>
          </div>
        ) : (
          <div className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-4">{shown.map(card)}</div>
        )}
      </div>
    </MainContentLayout>
  );
}
