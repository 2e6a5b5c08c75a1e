import { useQuery } from "@tanstack/react-query";
import { Columns3, ListChecks, Palette, Send, ShieldCheck } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Spinner } from "../../core/ui";
import { formsApi } from "../model/forms-api";
import { StepHeading } from "./builder-parts";
import type { StepProps } from "./step-props";

function Tile({ icon, label, value }: { icon: ReactNode; label: string; value: ReactNode }) {
  return (
    <div data-slot="review-tile" className="flex items-center gap-3 rounded-xl border p-4">
      <span className="flex size-9 items-center justify-center rounded-full bg-primary/10 text-primary [&_svg]:size-4">{icon}</span>
      <span>
        <span className="block text-xs text-muted-foreground">{label}</span>
        <span className="block font-semibold">{value}</span>
      </span>
    </div>
  );
}

/** Step 6: the stage's summary before it goes live. */
export function FormReviewStep({ state }: StepProps) {
  const { t } = useTranslation();
  const summary = useQuery({
    queryKey: ["form-stage-preview", state.uuid],
    queryFn: async () => {
      try {
        return await formsApi.getPreview(state.uuid);
      } catch (error) {
        console.error("Failed to read the form preview:", error instanceof Error ? error.message : error);
        return null;
      }
    },
    enabled: state.uuid !== "",
    staleTime: 0,
    gcTime: 0,
  });
  const data = summary.data;
  if (summary.isLoading)
    return (
      <div className="flex h-60 items-center justify-center">
        <Spinner className="size-8" />
      </div>
    );
  return (
    <section data-slot="form-review-step" className="mx-auto flex max-w-2xl flex-col gap-6">
      <StepHeading title={t("review_and_publish", "Revisar e Publicar")} description={t("step6_review_description", "Confira tudo antes de deixar o formulário no ar.")} />
      <div className="flex items-start gap-4 rounded-2xl border border-primary/30 bg-primary/5 p-5">
        <Send className="size-6 text-primary" />
        <div className="min-w-0">
          <p className="text-xs font-semibold uppercase tracking-wide text-primary">Pronto pra publicar</p>
          <p className="truncate font-display text-xl font-semibold" data-slot="review-name">
            {data?.name || state.formHeader}
          </p>
          <p className="text-sm text-muted-foreground">{t("ready_to_publish_desc", "Seu formulário está pronto para ser publicado. Confira os detalhes abaixo.")}</p>
        </div>
      </div>
      <div className="grid grid-cols-2 gap-3">
        <Tile icon={<Columns3 />} label={t("pipeline", "Coluna")} value={data?.pipelineName || "—"} />
        <Tile icon={<ListChecks />} label={t("fields_text", "Campos")} value={data?.fields_count || state.selectedFields.length} />
        <Tile icon={<ShieldCheck />} label={t("captcha", "Captcha")} value={data?.captcha ? t("yes_text", "Sim") : t("no_text", "Não")} />
        <Tile icon={<Palette />} label={t("theme", "Tema")} value={data?.theme || "light"} />
      </div>
      <p className="text-center text-xs text-muted-foreground">{t("publish_warning", "Ao clicar em publicar, o formulário ficará disponível nos domínios configurados.")}</p>
    </section>
  );
}
