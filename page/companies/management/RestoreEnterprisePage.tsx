import { ArrowLeft, Loader2, RotateCcw } from "lucide-react";
import { useNavigate, useParams } from "react-router";
import { hexToRgba } from "../../core/components";
import { useTranslation } from "../../core/translations";
import { Badge, Button, Skeleton, toast } from "../../core/ui";
import { useRestoreEnterprise, useRestorePreview } from "./manage-api";
import { useRestoreLinkToken } from "./restore-token";
import { formatWireTime } from "../../core/time";

const DEFAULT_COLOR = "#06B6D4";
const DELETED_LIST = "/manage-enterprises?tab=excluidos";

function day(value: string | null): string {
  return formatWireTime(value, "dd/MM/yyyy") || "—";
}

export default function RestoreEnterprisePage() {
  const { t } = useTranslation();
  const { uuid = "" } = useParams();
  const navigate = useNavigate();
  const token = useRestoreLinkToken();
  const preview = useRestorePreview(uuid);
  const restore = useRestoreEnterprise();
  const data = preview.data;

  const back = () => void navigate(DELETED_LIST);
  const confirm = () =>
    restore.mutate(
      { uuid, token },
      {
        onSuccess: () => {
          toast.success(t("restore_success", "Empresa restaurada com sucesso"));
          void navigate(`/c/${uuid}`);
        },
        onError: () => toast.error(t("restore_error", "Não foi possível restaurar a empresa")),
      },
    );

  const company = data?.enterprise;
  const color = company?.color || DEFAULT_COLOR;
  const environments = data?.environments ?? [];
  const columns = environments.reduce((sum, env) => sum + env.pipelines.length, 0);
  const cards = environments.reduce((sum, env) => sum + env.pipelines.reduce((inner, column) => inner + column.cards, 0), 0);

  return (
    <div className="mx-auto flex max-w-4xl flex-col gap-6 p-8" data-page="RestoreEnterprisePage">
      <button type="button" onClick={back} className="flex items-center gap-1 self-start text-sm text-muted-foreground hover:text-foreground">
        <ArrowLeft className="size-4" />
        {t("back_to_deleted", "Voltar para excluídos")}
      </button>
      <header>
        <h1 className="font-display text-xl font-semibold text-foreground">{t("restore_workspace_title", "Restaurar empresa")}</h1>
        <p className="text-sm text-muted-foreground">
          {t("restore_workspace_description", "Confira o que volta com a empresa: os ambientes, as seções e os itens dela.")}
        </p>
      </header>
      {!company ? (
        <Skeleton className="h-40 rounded-2xl" data-testid="restore-skeleton" />
      ) : (
        <>
          <section className="flex flex-wrap items-center gap-4 rounded-2xl border p-5">
            {company.photo ? (
              <img src={company.photo} alt="" className="size-14 rounded-xl object-cover" />
            ) : (
              <span className="flex size-14 items-center justify-center rounded-xl text-xl font-semibold" style={{ backgroundColor: hexToRgba(color, 0.2), color }}>
                {(company.name.trim()[0] ?? "?").toUpperCase()}
              </span>
            )}
            <div className="min-w-0 flex-1">
              <div className="flex items-center gap-2">
                <h2 className="truncate text-lg font-medium text-foreground">{company.name}</h2>
                <Badge variant="destructive">{t("deleted_badge", "Excluído")}</Badge>
              </div>
              <p className="text-sm text-muted-foreground">
                {day(company.created_at)} — {day(company.deleted_at)}
              </p>
            </div>
            <dl className="flex gap-6 text-center">
              {[
                [t("environments", "Ambientes"), environments.length],
                [t("pipelines", "Seções"), columns],
                [t("items", "Itens"), cards],
              ].map(([label, value]) => (
                <div key={String(label)}>
                  <dd className="text-xl font-semibold text-foreground">{value}</dd>
                  <dt className="text-xs text-muted-foreground">{label}</dt>
                </div>
              ))}
            </dl>
          </section>
          <section className="flex flex-col gap-3">
            <h2 className="font-medium text-foreground">{t("environments_to_restore", "Ambientes a restaurar")}</h2>
            {environments.length === 0 && (
              <p className="text-sm text-muted-foreground">{t("no_environments_to_restore", "Esta empresa não possui ambientes para restaurar.")}</p>
            )}
            <div className="grid grid-cols-[repeat(auto-fill,minmax(240px,1fr))] gap-3">
              {environments.map((env) => (
                <article key={env.id} className="rounded-2xl border p-4">
                  <h3 className="mb-2 font-medium text-foreground">{env.name}</h3>
                  {env.pipelines.length === 0 ? (
                    <p className="text-sm text-muted-foreground">{t("no_pipelines_in_env", "Nenhuma pipeline neste ambiente.")}</p>
                  ) : (
                    <ul className="flex flex-col gap-1 text-sm">
                      {env.pipelines.map((column) => (
                        <li key={column.id} className="flex items-center gap-2">
                          <span className="size-2 rounded-full" style={{ backgroundColor: column.color || DEFAULT_COLOR }} />
                          <span className="flex-1 truncate">{column.name}</span>
                          <span className="text-muted-foreground">
                            {column.cards} {t("items_short", "itens")}
                          </span>
                        </li>
                      ))}
                    </ul>
                  )}
                </article>
              ))}
            </div>
          </section>
          <div className="flex justify-end gap-2">
            <Button variant="outline" onClick={back}>
              {t("I_dont_want_to_restore_it", "Não quero restaurar")}
            </Button>
            <Button onClick={confirm} disabled={restore.isPending}>
              {restore.isPending ? <Loader2 className="size-4 animate-spin" /> : <RotateCcw className="size-4" />}
              {t("confirm_restore", "Confirmar restauração")}
            </Button>
          </div>
        </>
      )}
    </div>
  );
}
