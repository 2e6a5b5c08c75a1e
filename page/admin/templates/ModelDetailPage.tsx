import { useNavigate, useParams } from "react-router";
import { ArrowLeft, Loader2 } from "lucide-react";
import { Button, Skeleton, toast } from "../../core/ui";
import { MainContentLayout } from "../../layout";
import { failureText, useAdminModel, useReviewModel } from "./admin-api";

const STATUS_LABELS: Record<string, string> = { pending_approval: "Pendente", approved: "Aprovado", rejected: "Rejeitado" };
const BACK = "/admin/models/catalog?tab=pending";

function nameOf(value: unknown): string | null {
  return value && typeof value === "object" && typeof (value as { name?: unknown }).name === "string" ? (value as { name: string }).name : null;
}

/** One template under review: its facts, and approve or reject while it waits. */
export default function ModelDetailPage() {
  const { model_id: id } = useParams();
  const navigate = useNavigate();
  const query = useAdminModel(id);
  const approve = useReviewModel("approve");
  const reject = useReviewModel("reject");
  const busy = approve.isPending || reject.isPending;
  const model = query.data;
  const back = (
    <Button variant="ghost" aria-label="Voltar" onClick={() => void navigate(BACK)}>
      <ArrowLeft className="size-4" aria-hidden="true" />
      Voltar
    </Button>
  );

  if (query.isLoading) {
    return (
      <MainContentLayout headerTitle="Carregando...">
        <div className="flex flex-col gap-3 p-6">
          {back}
          <Skeleton className="h-8 w-64" />
          <Skeleton className="h-40 w-full" />
        </div>
      </MainContentLayout>
    );
  }
  if (!model) {
    return (
      <MainContentLayout headerTitle="Modelo">
        <div className="flex flex-col gap-3 p-6">
          {back}
          <p className="text-muted-foreground">Modelo não encontrado.</p>
        </div>
      </MainContentLayout>
    );
  }

  const review = (action: typeof approve, done: string, failed: string) =>
    action.mutate(model.id, {
      onSuccess: () => {
        toast.success(done);
        void navigate(BACK);
      },
      onError: (failure) => toast.error(failureText(failure, failed)),
    });
  const status = model.status ?? "";

  return (
    <MainContentLayout
      headerTitle={
        <span className="flex items-center gap-2">
          {model.name}
          <span data-slot="model-status" className="rounded-full bg-muted px-2 py-0.5 text-xs font-medium">
            {STATUS_LABELS[status] ?? status}
          </span>
        </span>
      }
      headerRightContent={
        status === "pending_approval" && (
          <div className="flex gap-2">
            <Button variant="outline" disabled={busy} onClick={() => review(reject, "Modelo rejeitado", "Erro ao rejeitar")}>
              {reject.isPending && <Loader2 className="size-4 animate-spin" aria-hidden="true" />}
              Rejeitar
            </Button>
            <Button disabled={busy} onClick={() => review(approve, "Modelo aprovado", "Erro ao aprovar")}>
              {approve.isPending && <Loader2 className="size-4 animate-spin" aria-hidden="true" />}
              Aprovar
            </Button>
          </div>
        )
      }
    >
      <div data-slot="admin-model-detail" className="flex flex-col gap-4 p-6">
        {back}
        {model.description && <p className="text-muted-foreground">{model.description}</p>}
        <div className="flex h-40 items-center justify-center rounded-xl border border-dashed text-sm text-muted-foreground">Preview do modelo (em breve)</div>
        <dl className="grid max-w-md grid-cols-[auto_1fr] gap-x-6 gap-y-2 text-sm">
          <dt className="text-muted-foreground">ID</dt>
          <dd>{model.id}</dd>
          <dt className="text-muted-foreground">Visibilidade</dt>
          <dd>{model.public ? "Público" : "Privado"}</dd>
          <dt className="text-muted-foreground">Empresa</dt>
          <dd>{nameOf(model.enterprise) ?? "—"}</dd>
          <dt className="text-muted-foreground">Criador</dt>
          <dd>{model.creator?.name ?? "—"}</dd>
        </dl>
      </div>
    </MainContentLayout>
  );
}
