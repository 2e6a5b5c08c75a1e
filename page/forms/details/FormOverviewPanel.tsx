import { format } from "date-fns";
import { useTranslation } from "react-i18next";
import { Area, AreaChart, CartesianGrid, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import { inDisplayZone, parseWireTime } from "../../core/time";
import type { FormStats } from "../model/form-records";
import { chartPoints, conversionRate } from "../model/overview-figures";

function Figure({ label, caption, children }: { label: string; caption: string; children: React.ReactNode }) {
  return (
    <div data-slot="form-figure" className="flex flex-col gap-1 rounded-2xl border bg-card p-5">
      <span className="text-sm text-muted-foreground">{label}</span>
      <span className="font-display text-2xl font-semibold">{children}</span>
      <span className="text-xs text-muted-foreground">{caption}</span>
    </div>
  );
}

export interface FormOverviewPanelProps {
  stats: FormStats;
  /** Submissions per day, keyed "dd/MM". */
  leads: Record<string, number>;
}

export function FormOverviewPanel({ stats, leads }: FormOverviewPanelProps) {
  const { t } = useTranslation();
  const lastView = parseWireTime(stats.last_ping_at);
  const points = chartPoints(leads);
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <Figure label={t("total_submissions", "Total de envios")} caption={t("last_30_days", "Últimos 30 dias")}>
          {stats.total_cards}
        </Figure>
        <Figure label={t("total_views", "Total de visualizações")} caption={t("last_30_days", "Últimos 30 dias")}>
          {stats.total_pings}
        </Figure>
        <Figure label={t("conversion_rate", "Taxa de conversão")} caption={t("average_performance", "Desempenho médio")}>
          <span data-slot="conversion-rate">{conversionRate(stats)}%</span>
        </Figure>
        <Figure label={t("last_activity", "Última atividade")} caption={t("date_of_last_lead", "Data do último lead")}>
          {lastView ? (
            <>
              <span className="whitespace-nowrap text-lg">{format(inDisplayZone(lastView), "dd/MM/yyyy")}</span> <span className="text-sm font-normal text-muted-foreground">{format(inDisplayZone(lastView), "HH:mm")}h</span>
            </>
          ) : (
            "-"
          )}
        </Figure>
      </div>
      <section data-slot="submissions-chart" className="rounded-2xl border bg-card p-5">
        <h3 className="mb-4 font-semibold">{t("submissions_over_time", "Envios ao longo do tempo")}</h3>
        <div style={{ height: 300 }}>
          <ResponsiveContainer width="100%" height="100%">
            <AreaChart data={points} margin={{ top: 8, right: 8, left: -16, bottom: 0 }}>
              <defs>
                <linearGradient id="form-submissions-fill" x1="0" y1="0" x2="0" y2="1">
                  <stop offset="0%" stopColor="var(--color-primary)" stopOpacity={0.1} />
                  <stop offset="100%" stopColor="var(--color-primary)" stopOpacity={0} />
                </linearGradient>
              </defs>
              <CartesianGrid strokeDasharray="3 3" vertical={false} stroke="#e5e7eb" />
              <XAxis dataKey="day" axisLine={false} tickLine={false} tick={{ fill: "#6b7280", fontSize: 12 }} />
              <YAxis allowDecimals={false} axisLine={false} tickLine={false} tick={{ fill: "#6b7280", fontSize: 12 }} />
              <Tooltip contentStyle={{ border: "1px solid #e5e7eb", borderRadius: 8, boxShadow: "0 4px 12px rgb(0 0 0 / 0.08)" }} />
              <Area type="monotone" dataKey="count" name={t("submissions", "Envios")} stroke="var(--color-primary)" strokeWidth={2} fill="url(#form-submissions-fill)" />
            </AreaChart>
          </ResponsiveContainer>
        </div>
      </section>
    </div>
  );
}
