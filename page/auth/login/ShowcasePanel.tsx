import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { CheckCircle2, Loader, MessageSquare } from "lucide-react";
import { useLiveCounter } from "./live-counter";
import "./showcase.css";

function ExampleCard({ delay, children }: { delay: number; children: React.ReactNode }) {
  return (
    <div
      className="vorn-showcase-card rounded-2xl bg-white/10 p-4 text-white shadow-lg ring-1 ring-white/15 backdrop-blur"
      style={{ animationDelay: `${delay}s` }}
    >
      {children}
    </div>
  );
}

function LiveCounter() {
  const count = useLiveCounter();
  // The first formatter of a page loads the number rules: built once a figure is there to show, not with the page.
  return count === null ? null : <LiveCount count={count} />;
}

function LiveCount({ count }: { count: number }) {
  const { t, i18n } = useTranslation();
  // One formatter per language: the count-up renders every frame, and building one each time costs milliseconds.
  const language = i18n.language || "pt-BR";
  const format = useMemo(() => new Intl.NumberFormat(language), [language]);
  return (
    <p data-slot="live-counter" className="flex items-center gap-2 text-sm text-white/85">
      <span className="relative flex size-2.5">
        <span className="absolute inline-flex size-full animate-ping rounded-full bg-emerald-300 opacity-75" />
        <span className="relative inline-flex size-2.5 rounded-full bg-emerald-400" />
      </span>
      <span className="font-semibold tabular-nums text-white">{format.format(count)}</span>
      {t("live_counter_suffix", "movimentos no Vorn agora mesmo")}
    </p>
  );
}

/** The brand panel of wide screens: tagline, example cards and the live counter. */
export function ShowcasePanel() {
  const { t } = useTranslation();
  return (
    <aside className="relative hidden flex-1 flex-col justify-between overflow-hidden bg-vorn p-12 lg:flex">
      <div className="absolute -right-32 -top-32 size-96 rounded-full bg-white/5" aria-hidden="true" />
      <div className="relative flex flex-col gap-4">
        <p className="text-sm font-medium uppercase tracking-widest text-white/70">
          {t("login_showcase_tagline", "Plataforma all-in-one para times modernos")}
        </p>
        <h2 className="text-4xl font-bold leading-tight text-white">
          {t("login_showcase_headline", "Tarefas, conversas e ideias.")}
          <br />
          <span className="text-white/70">{t("login_showcase_headline_end", "Tudo num só lugar.")}</span>
        </h2>
      </div>
      <div className="relative flex max-w-sm flex-col gap-4">
        <ExampleCard delay={0.2}>
          <p className="flex items-center gap-2 text-xs font-medium text-emerald-300">
            <CheckCircle2 className="size-4" aria-hidden="true" />
            {t("login_showcase_done", "Concluída")}
          </p>
          <p className="mt-1 font-medium">{t("login_showcase_done_task", "Revisar proposta cliente A")}</p>
        </ExampleCard>
        <ExampleCard delay={0.4}>
          <p className="flex items-center gap-2 text-xs font-medium text-amber-300">
            <Loader className="size-4" aria-hidden="true" />
            {t("login_showcase_progress", "Em progresso")}
          </p>
          <p className="mt-1 font-medium">{t("login_showcase_progress_task", "Sprint Q2 — landing page")}</p>
          <div className="mt-3 h-1.5 overflow-hidden rounded-full bg-white/20">
            <div className="vorn-showcase-progress h-full rounded-full bg-amber-300" />
          </div>
        </ExampleCard>
        <ExampleCard delay={0.6}>
          <p className="flex items-center gap-2 text-xs font-medium text-sky-300">
            <MessageSquare className="size-4" aria-hidden="true" />
            {t("login_showcase_message", "Nova mensagem em #design")}
          </p>
          <p className="mt-1 text-sm text-white/70">{t("login_showcase_message_time", "agora há pouco")}</p>
        </ExampleCard>
      </div>
      <div className="relative">
        <LiveCounter />
      </div>
    </aside>
  );
}
