import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Area, AreaChart, Bar, BarChart, CartesianGrid, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Spinner, TableBody, TableCell, TableContainer, TableHead, TableHeader, TableRow } from "../../core/ui";
import type { WpReport } from "../api/wp-admin-records";
import { wpErrorText } from "../api/wp-error-text";
import { useWpReports } from "../api/wp-queries";
import { wpInitials } from "../api/wp-records";
import { LEAD_PERIODS } from "../leads/lead-statuses";
import { columnBars, dayMonth, firstName, formatCount, formatRate, funnelBars } from "./report-figures";

type Id = string | number;

function Panel({ title, hint, children }: { title: string; hint?: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3 rounded-lg border p-4">
      <header className="flex items-baseline justify-between gap-2">
        <h3 className="font-medium">{title}</h3>
        {hint && <span className="text-xs text-muted-foreground">{hint}</span>}
      </header>
      {children}
    </section>
  );
}

/** The number's service figures for 7, 15, 30 or 90 days, read in its environment. */
export function WpReportsTab({ numberId, environmentUuid }: { numberId: Id; environmentUuid: string | null }) {
  const { t } = useTranslation();
  const [days, setDays] = useState(30);
  const report = useWpReports(numberId, days, environmentUuid);
  return (
    <section className="flex flex-col gap-4" data-testid="wp-reports-tab">
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h2 className="text-lg font-semibold">{t("wpp_reports_title", "Relatórios e métricas")}</h2>
          <p className="text-sm text-muted-foreground">{t("wpp_reports_subtitle", "Acompanhe o desempenho do atendimento e a conversão dos seus contatos.")}</p>
        </div>
        <Select value={String(days)} onValueChange={(value) => setDays(Number(value))}>
          <SelectTrigger className="w-44" aria-label={t("wpp_reports_period", "Período")}>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            {LEAD_PERIODS.map(([period, key, text]) => (
              <SelectItem key={period} value={String(period)}>
                {t(key, text)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
      {report.isPending ? (
        <Spinner className="mx-auto size-6" />
      ) : report.isError ? (
        <p className="text-sm text-destructive">{wpErrorText(report.error) ?? t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde.")}</p>
      ) : (
        <ReportBody report={report.data} />
      )}
    </section>
  );
}

function ReportBody({ report }: { report: WpReport }) {
  const { t, i18n } = useTranslation();
  const language = i18n.language || "pt-BR";
  const inPeriod = t("wpp_in_period_label", "No período");
  const noData = <p className="py-8 text-center text-sm text-muted-foreground">{t("wpp_no_data_period", "Sem dados no período.")}</p>;
  const volume = report.volume_by_day.map((day) => ({ day: dayMonth(day.date), total: day.total }));
  const hasVolume = volume.some((day) => day.total > 0);
  const agents = report.conversations_by_agent.map((agent) => ({ name: firstName(agent.name), total: agent.total }));
  const figures: Array<[string, string, string]> = [
    ["wpp_kpi_first_response", "Tempo médio de 1ª resposta", report.avg_first_response ?? "—"],
    ["wpp_kpi_resolution_time", "Tempo médio de resolução", report.avg_resolution_time ?? "—"],
    ["wpp_kpi_conversations_period", "Conversas no período", formatCount(report.total_conversations, language)],
    ["wpp_kpi_conversion_rate", "Taxa de conversão", formatRate(report.conversion_rate, language)],
  ];
  const area = (label: string, color: string) =>
    hasVolume ? (
      <ResponsiveContainer width="100%" height={200}>
        <AreaChart data={volume}>
          <CartesianGrid strokeDasharray="3 3" vertical={false} />
          <XAxis dataKey="day" fontSize={11} />
          <YAxis allowDecimals={false} fontSize={11} width={28} />
          <Tooltip />
          <Area type="monotone" dataKey="total" name={label} stroke={color} fill={color} fillOpacity={0.2} />
        </AreaChart>
      </ResponsiveContainer>
    ) : (
      noData
    );
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <div className="grid grid-cols-2 gap-3 lg:col-span-2 lg:grid-cols-4" data-testid="wp-report-figures">
        {figures.map(([key, text, value]) => (
          <div key={key} className="rounded-lg border p-4">
            <p className="text-xs text-muted-foreground">{t(key, text)}</p>
            <p className="text-2xl font-semibold">{value}</p>
          </div>
        ))}
      </div>
      <Panel title={t("wpp_volume_title", "Volume de conversas")} hint={inPeriod}>
        {area(t("wpp_conversations", "Conversas"), "#10b981")}
      </Panel>
      <Panel title={t("wpp_conversations_by_agent", "Conversas por agente")} hint={inPeriod}>
        {agents.length > 0 ? (
          <ResponsiveContainer width="100%" height={200}>
            <BarChart data={agents}>
              <CartesianGrid strokeDasharray="3 3" vertical={false} />
              <XAxis dataKey="name" fontSize={11} />
              <YAxis allowDecimals={false} fontSize={11} width={28} />
              <Tooltip />
              <Bar dataKey="total" name={t("wpp_conversations", "Conversas")} fill="#3b82f6" radius={[4, 4, 0, 0]} />
            </BarChart>
          </ResponsiveContainer>
        ) : (
          noData
        )}
      </Panel>
      <Panel title={t("wpp_funnel_title", "Conversão por etapa do funil")}>
        {report.funnel_stages.length === 0 ? (
          noData
        ) : (
          <ul className="flex flex-col gap-2" data-testid="wp-report-funnel">
            {funnelBars(report.funnel_stages).map((stage, index) => (
              <li key={`${stage.stage}-${index}`} className="flex flex-col gap-1 text-sm">
                <span className="flex justify-between">
                  <span>{stage.stage}</span>
                  <span className="text-muted-foreground">{`${formatCount(stage.count, language)} · ${stage.pct}%`}</span>
                </span>
                <span className="h-2 rounded bg-muted">
                  <span className="block h-full rounded bg-emerald-600" data-width={stage.width} style={{ width: `${stage.width}%`, opacity: stage.opacity }} />
                </span>
              </li>
            ))}
          </ul>
        )}
      </Panel>
      <Panel title={t("wpp_contacts_received", "Contatos recebidos")} hint={inPeriod}>
        {area(t("wpp_contacts", "Contatos"), "#8b5cf6")}
      </Panel>
      <Panel title={t("wpp_leads_by_column_title", "Leads por coluna")}>
        {report.conversations_by_pipeline.length === 0 ? (
          <p className="py-8 text-center text-sm text-muted-foreground">{t("wpp_leads_by_column_empty", "Nenhum lead nas colunas ainda.")}</p>
        ) : (
          <ul className="flex flex-col gap-2">
            {columnBars(report.conversations_by_pipeline).map((column) => (
              <li key={column.pipeline_id} className="flex flex-col gap-1 text-sm">
                <span className="flex justify-between">
                  <span>{column.name}</span>
                  <span className="text-muted-foreground">{formatCount(column.total, language)}</span>
                </span>
                <span className="h-2 rounded bg-muted">
                  <span className="block h-full rounded bg-blue-500" style={{ width: `${column.width}%` }} />
                </span>
              </li>
            ))}
          </ul>
        )}
      </Panel>
      {report.conversations_by_agent.length > 0 && (
        <Panel title={t("wpp_agents_ranking", "Ranking de agentes")}>
          <TableContainer>
            <TableHeader>
              <TableRow>
                <TableHead>{t("wpp_agent", "Agente")}</TableHead>
                <TableHead className="text-right">{t("wpp_conversations", "Conversas")}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {report.conversations_by_agent.map((agent) => (
                <TableRow key={agent.user_id}>
                  <TableCell>
                    <span className="flex items-center gap-2">
                      <span className="flex size-7 items-center justify-center rounded-full bg-muted text-xs font-semibold">{wpInitials(agent.name)}</span>
                      {agent.name}
                    </span>
                  </TableCell>
                  <TableCell className="text-right">{formatCount(agent.total, language)}</TableCell>
                </TableRow>
              ))}
            </TableBody>
          </TableContainer>
        </Panel>
      )}
    </div>
  );
}
