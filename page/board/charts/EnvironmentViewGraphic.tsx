// The charts view of an environment: key numbers, four charts and a ranking
// of responsible people for a chosen period, all from one request.
import { BarChart3, CalendarRange, Layers, PieChart as PieIcon, RefreshCw, Trophy, Users } from "lucide-react";
import { motion } from "motion/react";
import { useContext, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Bar, BarChart, CartesianGrid, Cell, Legend, Pie, PieChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import { CreateTaskModal } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { DashboardSkeleton } from "../../core/routes/skeletons";
import { cn, Skeleton, Spinner } from "../../core/ui";
import { EnvironmentContext, useEnvironmentContext } from "../../environments";
import { EnvironmentViewFrame, renderEnvironmentChat, useEnvironmentMembers } from "../header";
import { ViewToolbarActions } from "../toolbar";
import { ChartColumnMenu, type SeriesEntry } from "./ChartColumnMenu";
import {
  axisLabel,
  choosePeriod,
  columnColor,
  defaultPeriod,
  initialsOf,
  keyNumbers,
  mainColumnOf,
  paletteColor,
  WHOLE_HISTORY_START,
  type ChartPeriod,
  type ChartStats,
} from "./chart-stats";
import { useHiddenSeries, type ChartKey } from "./hidden-series";
import { useChartStats } from "./use-chart-stats";
import { useChartEnvironmentFilter } from "./chart-env-filter";
import { EnvironmentFilterControls } from "../../grid";

const K = "environment.graphic.dashboard.";
const NO_MEMBERS: never[] = [];
type T = (key: string, fallback: string, values?: Record<string, unknown>) => string;

export default function EnvironmentViewGraphic() {
  const context = useContext(EnvironmentContext);
  const environment = context?.environment;
  if (!context || !environment || context.isRouteEnvironmentResolving) return <DashboardSkeleton />;
  return <EnvironmentCharts key={environment.id} />;
}

function EnvironmentCharts() {
  const { t: translate, i18n } = useTranslation();
  const t: T = (key, fallback, values) => translate(key, fallback, values ?? {});
  const { environment } = useEnvironmentContext();
  const env = environment!;
  const { enterprise } = useEnterpriseContext();
  const [period, setPeriod] = useState<ChartPeriod>(() => defaultPeriod());
  const [creating, setCreating] = useState(false);
  const members = useEnvironmentMembers(env.id);
  const envFilter = useChartEnvironmentFilter(env.id, members.data ?? NO_MEMBERS);
  const stats = useChartStats(env.id, enterprise?.id, period, envFilter.filter);
  const locale = (i18n.language || "pt-BR").startsWith("en") ? "en-US" : "pt-BR";
  const active = period.from !== WHOLE_HISTORY_START;

  const filter = (
    <div className="flex flex-wrap items-center gap-2 px-3 pt-2">
      <fieldset
        data-slot="chart-period"
        data-active={active || undefined}
        className={cn("flex h-8 items-center gap-1.5 rounded-lg border px-2 text-sm", active ? "border-vorn text-vorn" : "border-gray-200 text-gray-700")}
      >
        <legend className="sr-only">{t("environment.graphic.filters.calendar.label", "Calendário")}</legend>
        <CalendarRange className="size-4" aria-hidden="true" />
        <input
          type="date"
          aria-label={t("from_date", "De")}
          max={defaultPeriod().to}
          value={active ? period.from : ""}
          onChange={(event) => setPeriod(choosePeriod(event.target.value, active ? period.to : ""))}
          className="bg-transparent outline-none"
        />
        <span aria-hidden="true">–</span>
        <input
          type="date"
          aria-label={t("to_date", "Até")}
          max={defaultPeriod().to}
          value={active ? period.to : ""}
          onChange={(event) => setPeriod(choosePeriod(active ? period.from : "", event.target.value))}
          className="bg-transparent outline-none"
        />
      </fieldset>
      {active ? (
        <button type="button" onClick={() => setPeriod(defaultPeriod())} className="h-8 rounded-lg px-2 text-sm text-gray-600 hover:bg-gray-100">
          {t("clear_filters", "Limpar filtros")}
        </button>
      ) : null}
      <EnvironmentFilterControls panel={envFilter.panel} />
      <ViewToolbarActions onCreateBlank={() => setCreating(true)} />
    </div>
  );

  let body: ReactNode;
  if (stats.isPending) body = <ChartsSkeleton />;
  else if (!stats.data) {
    body = (
      <div role="alert" className="m-6 flex flex-col items-center gap-2 rounded-xl border border-gray-200 p-8 text-center">
        <p className="font-semibold">{t(`${K}error.title`, "Não foi possível carregar os dados")}</p>
        <p className="text-sm text-gray-500">{t(`${K}error.subtitle`, "Algo deu errado ao buscar as métricas.")}</p>
        <button type="button" onClick={() => void stats.refetch()} className="mt-2 flex items-center gap-1.5 rounded-lg border px-3 py-1.5 text-sm">
          <RefreshCw className="size-4" aria-hidden="true" />
          {t(`${K}error.retry`, "Tentar novamente")}
        </button>
      </div>
    );
  } else {
    body = (
      <Dashboard
        stats={stats.data}
        environmentId={env.id}
        environmentMembers={members.data?.length ?? 0}
        locale={locale}
        t={t}
        refreshing={stats.isFetching}
      />
    );
  }

  return (
    <EnvironmentViewFrame documentTitle={env.name?.trim() || t("charts_text", "Gráficos")} filterSection={filter} renderChatPanel={renderEnvironmentChat}>
      <div data-slot="environment-charts" className="min-h-0 flex-1 overflow-auto px-3 pb-6">
        {body}
      </div>
      {creating ? <CreateTaskModal isOpen onClose={() => setCreating(false)} /> : null}
    </EnvironmentViewFrame>
  );
}

function ChartsSkeleton() {
  return (
    <div data-slot="charts-skeleton" className="grid gap-3 pt-3 lg:grid-cols-3">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4 lg:col-span-3">
        {[0, 1, 2, 3].map((i) => (
          <Skeleton key={i} className="h-[104px]" />
        ))}
      </div>
      <Skeleton className="h-[320px] lg:col-span-2" />
      <Skeleton className="h-[320px]" />
      <Skeleton className="h-[320px] lg:col-span-2" />
      <Skeleton className="h-[320px]" />
      <Skeleton className="h-[280px] lg:col-span-3" />
    </div>
  );
}

const rise = (delay: number) => ({ initial: { opacity: 0, y: 8 }, animate: { opacity: 1, y: 0 }, transition: { duration: 0.35, delay } });

interface DashboardProps {
  stats: ChartStats;
  environmentId: number;
  environmentMembers: number;
  locale: string;
  t: T;
  refreshing: boolean;
}

function Dashboard({ stats, environmentId, environmentMembers, locale, t, refreshing }: DashboardProps) {
  const whole = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 });
  const oneDecimal = new Intl.NumberFormat(locale, { maximumFractionDigits: 1 });
  const numbers = keyNumbers(stats, environmentMembers);
  const kpis: Array<[string, string, string, string?]> = [
    ["totalTasks", t(`${K}kpi.totalTasks`, "Total de itens do ambiente"), whole.format(numbers.total)],
    ["environmentMembers", t(`${K}kpi.environmentMembers`, "Membros do ambiente"), whole.format(numbers.members)],
    ["avgPerMember", t(`${K}kpi.avgPerMember`, "Média por membro"), oneDecimal.format(numbers.average), t(`${K}kpi.tasksHint`, "tarefas")],
    [
      "activeColumns",
      t(`${K}kpi.activeColumns`, "Colunas ativas"),
      numbers.columns > 0 ? `${whole.format(numbers.activeColumns)} / ${whole.format(numbers.columns)}` : whole.format(numbers.activeColumns),
    ],
  ];
  const columnEntries: SeriesEntry[] = stats.columns.map((c, i) => ({ id: c.id, name: c.name, color: columnColor(c, i) }));
  return (
    <div className="relative flex flex-col gap-3 pt-3">
      {refreshing ? (
        <div className="sticky top-2 z-10 mx-auto flex items-center gap-2 rounded-full border bg-white px-3 py-1 text-xs shadow-sm">
          <Spinner className="size-3.5" />
          {t(`${K}refreshing`, "Atualizando…")}
        </div>
      ) : null}
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        {kpis.map(([key, label, value, hint], i) => (
          <motion.div key={key} {...rise(i * 0.04)} data-kpi={key} className="flex h-[104px] flex-col justify-between rounded-xl border border-gray-200 bg-white p-4 dark:bg-(--d3)">
            <span className="text-xs text-gray-500">{label}</span>
            <span className="text-2xl font-semibold" data-slot="kpi-value">
              {value}
              {hint ? <span className="ml-1 text-xs font-normal text-gray-500">{hint}</span> : null}
            </span>
          </motion.div>
        ))}
      </div>
      <div className="grid gap-3 lg:grid-cols-3">
        <TasksByColumn stats={stats} entries={columnEntries} environmentId={environmentId} t={t} className="lg:col-span-2" />
        <Distribution stats={stats} entries={columnEntries} environmentId={environmentId} t={t} />
        <LoadByAssignee stats={stats} entries={columnEntries} environmentId={environmentId} t={t} className="lg:col-span-2" />
        <CreatedByPeriod stats={stats} environmentId={environmentId} t={t} />
      </div>
      <Ranking stats={stats} locale={locale} t={t} />
    </div>
  );
}

interface PanelProps {
  chart: string;
  icon: ReactNode;
  title: string;
  subtitle: string;
  menu?: ReactNode;
  empty: boolean;
  t: T;
  delay: number;
  className?: string;
  children: ReactNode;
}

function Panel({ chart, icon, title, subtitle, menu, empty, t, delay, className, children }: PanelProps) {
  return (
    <motion.section {...rise(delay)} data-chart={chart} aria-label={title} className={cn("flex min-h-[320px] flex-col rounded-xl border border-gray-200 bg-white p-4 dark:bg-(--d3)", className)}>
      <header className="mb-3 flex items-start gap-2">
        <span className="grid size-8 shrink-0 place-items-center rounded-lg bg-vorn/10 text-vorn">{icon}</span>
        <div className="min-w-0 flex-1">
          <h3 className="text-sm font-semibold">{title}</h3>
          <p className="text-xs text-gray-500">{subtitle}</p>
        </div>
        {menu}
      </header>
      {empty ? <EmptyPanel t={t} /> : children}
    </motion.section>
  );
}

function EmptyPanel({ t }: { t: T }) {
  return (
    <div data-slot="chart-empty" className="flex flex-1 flex-col items-center justify-center gap-1 text-center">
      <p className="text-sm font-medium">{t(`${K}empty.title`, "Sem dados no período")}</p>
      <p className="max-w-xs text-xs text-gray-500">{t(`${K}empty.subtitle`, "Crie tarefas e atribua responsáveis para visualizar as métricas aqui.")}</p>
    </div>
  );
}

interface ChartProps {
  stats: ChartStats;
  entries: SeriesEntry[];
  environmentId: number;
  t: T;
  className?: string;
}

function useSeries(environmentId: number, chart: ChartKey, entries: readonly SeriesEntry[]) {
  const series = useHiddenSeries(environmentId, chart);
  const menu = <ChartColumnMenu entries={entries} hidden={series.hidden} onToggle={series.toggle} onShowAll={series.showAll} />;
  return { hidden: series.hidden, menu };
}

const tooltipOf = (t: T) => (value: unknown) => [String(value), t(`${K}tooltip.tasks`, "Tarefas")] as [string, string];

function TasksByColumn({ stats, entries, environmentId, t, className }: ChartProps) {
  const { hidden, menu } = useSeries(environmentId, "tasksByColumn", entries);
  const data = stats.columns.map((c, i) => ({ id: c.id, name: c.name, total: c.total, color: columnColor(c, i) })).filter((c) => !hidden.includes(c.id));
  return (
    <Panel
      chart="tasksByColumn"
      icon={<BarChart3 className="size-4" aria-hidden="true" />}
      title={t(`${K}charts.tasksByColumn.title`, "Tarefas por coluna")}
      subtitle={t(`${K}charts.tasksByColumn.subtitle`, "Volume de tarefas em cada etapa do fluxo")}
      menu={menu}
      empty={data.length === 0}
      t={t}
      delay={0.16}
      className={className}
    >
      <ResponsiveContainer width="100%" height={260}>
        <BarChart data={data}>
          <CartesianGrid vertical={false} strokeDasharray="3 3" />
          <XAxis dataKey="name" tickFormatter={axisLabel} tickLine={false} interval={0} />
          <YAxis allowDecimals={false} tickLine={false} width={32} />
          <Tooltip formatter={tooltipOf(t)} />
          <Bar dataKey="total" radius={[8, 8, 0, 0]} maxBarSize={56} isAnimationActive={false}>
            {data.map((d) => (
              <Cell key={d.id} fill={d.color} data-series={d.id} />
            ))}
          </Bar>
        </BarChart>
      </ResponsiveContainer>
    </Panel>
  );
}

function Distribution({ stats, entries, environmentId, t, className }: ChartProps) {
  const { hidden, menu } = useSeries(environmentId, "distribution", entries);
  const visible = stats.columns.map((c, i) => ({ id: c.id, name: c.name, total: c.total, color: columnColor(c, i) })).filter((c) => !hidden.includes(c.id));
  const slices = visible.filter((c) => c.total > 0);
  const sum = visible.reduce((a, c) => a + c.total, 0);
  return (
    <Panel
      chart="distribution"
      icon={<PieIcon className="size-4" aria-hidden="true" />}
      title={t(`${K}charts.distribution.title`, "Distribuição por coluna")}
      subtitle={t(`${K}charts.distribution.subtitle`, "Participação de cada coluna no total de tarefas")}
      menu={menu}
      empty={visible.length === 0}
      t={t}
      delay={0.2}
      className={className}
    >
      <div className="relative">
        <ResponsiveContainer width="100%" height={220}>
          <PieChart>
            <Pie data={slices} dataKey="total" nameKey="name" innerRadius="58%" outerRadius="82%" paddingAngle={2} stroke="none" isAnimationActive={false}>
              {slices.map((s) => (
                <Cell key={s.id} fill={s.color} />
              ))}
            </Pie>
            <Tooltip formatter={tooltipOf(t)} />
          </PieChart>
        </ResponsiveContainer>
        <div className="pointer-events-none absolute inset-0 flex flex-col items-center justify-center">
          <span data-slot="distribution-sum" className="text-2xl font-semibold">
            {sum}
          </span>
          <span className="text-xs text-gray-500">{t(`${K}charts.distribution.center`, "tarefas")}</span>
        </div>
      </div>
      <ul className="mt-2 flex flex-wrap gap-x-3 gap-y-1 text-xs">
        {slices.map((s) => (
          <li key={s.id} className="flex items-center gap-1">
            <span className="size-2.5 rounded-sm" style={{ backgroundColor: s.color }} aria-hidden="true" />
            {s.name}
          </li>
        ))}
      </ul>
    </Panel>
  );
}

function LoadByAssignee({ stats, entries, environmentId, t, className }: ChartProps) {
  const { hidden, menu } = useSeries(environmentId, "loadByAssignee", entries);
  const hiddenNames = new Set(entries.filter((e) => hidden.includes(e.id)).map((e) => e.name));
  const rows = stats.matrix.filter((row) => !hiddenNames.has(row.pipeline_name)).map((row) => ({ name: row.pipeline_name, ...row.counts }));
  const keys = stats.memberKeys;
  return (
    <Panel
      chart="loadByAssignee"
      icon={<Layers className="size-4" aria-hidden="true" />}
      title={t(`${K}charts.load.title`, "Carga por coluna e responsável")}
      subtitle={t(`${K}charts.load.subtitle`, "Como as tarefas se distribuem entre a equipe")}
      menu={menu}
      empty={rows.length === 0 || keys.length === 0}
      t={t}
      delay={0.24}
      className={className}
    >
      <ResponsiveContainer width="100%" height={280}>
        <BarChart data={rows}>
          <CartesianGrid vertical={false} strokeDasharray="3 3" />
          <XAxis dataKey="name" tickFormatter={axisLabel} tickLine={false} interval={0} />
          <YAxis allowDecimals={false} tickLine={false} width={32} />
          <Tooltip />
          <Legend formatter={(value: string) => stats.memberNames[value] ?? value} />
          {keys.map((key, i) => (
            <Bar
              key={key}
              dataKey={key}
              name={key}
              stackId="load"
              fill={paletteColor(i)}
              radius={i === keys.length - 1 ? [6, 6, 0, 0] : 0}
              isAnimationActive={false}
            />
          ))}
        </BarChart>
      </ResponsiveContainer>
    </Panel>
  );
}

function CreatedByPeriod({ stats, environmentId, t }: Omit<ChartProps, "entries">) {
  const bars = [
    { id: "7", days: 7, total: stats.lastSevenDay, color: paletteColor(1) },
    { id: "15", days: 15, total: stats.lastFifteenDay, color: paletteColor(2) },
    { id: "30", days: 30, total: stats.lastThirdDay, color: paletteColor(3) },
  ].map((b) => ({ ...b, name: t(`${K}charts.period.days`, "{{days}} dias", { days: b.days }) }));
  const entries = bars.map((b) => ({ id: b.id, name: b.name, color: b.color }));
  const { hidden, menu } = useSeries(environmentId, "tasksCreatedByPeriod", entries);
  const data = bars.filter((b) => !hidden.includes(b.id));
  return (
    <Panel
      chart="tasksCreatedByPeriod"
      icon={<Users className="size-4" aria-hidden="true" />}
      title={t(`${K}charts.period.title`, "Tarefas criadas por período")}
      subtitle={t(`${K}charts.period.subtitle`, "Acumulado nos últimos dias")}
      menu={menu}
      empty={data.length === 0}
      t={t}
      delay={0.28}
    >
      <ResponsiveContainer width="100%" height={260}>
        <BarChart data={data}>
          <CartesianGrid vertical={false} strokeDasharray="3 3" />
          <XAxis dataKey="name" tickLine={false} />
          <YAxis allowDecimals={false} tickLine={false} width={32} />
          <Tooltip formatter={tooltipOf(t)} />
          <Bar dataKey="total" maxBarSize={44} radius={[8, 8, 0, 0]} isAnimationActive={false}>
            {data.map((d) => (
              <Cell key={d.id} fill={d.color} />
            ))}
          </Bar>
        </BarChart>
      </ResponsiveContainer>
    </Panel>
  );
}

function Ranking({ stats, locale, t }: { stats: ChartStats; locale: string; t: T }) {
  const share = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 });
  return (
    <motion.section {...rise(0.32)} data-slot="ranking" className="rounded-xl border border-gray-200 bg-white p-4 dark:bg-(--d3)">
      <header className="mb-3 flex items-start gap-2">
        <span className="grid size-8 shrink-0 place-items-center rounded-lg bg-vorn/10 text-vorn">
          <Trophy className="size-4" aria-hidden="true" />
        </span>
        <div>
          <h3 className="text-sm font-semibold">{t(`${K}ranking.title`, "Ranking de responsáveis")}</h3>
          <p className="text-xs text-gray-500">{t(`${K}ranking.subtitle`, "Quem mais acumula tarefas atribuídas")}</p>
        </div>
      </header>
      {stats.members.length === 0 ? (
        <EmptyPanel t={t} />
      ) : (
        <div className="overflow-x-auto">
          <table className="w-full min-w-[560px] text-sm">
            <thead className="text-left text-xs text-gray-500">
              <tr>
                <th className="py-2 font-medium">{t(`${K}ranking.assignee`, "Responsável")}</th>
                <th className="py-2 font-medium">{t(`${K}ranking.tasks`, "Tarefas")}</th>
                <th className="hidden py-2 font-medium sm:table-cell">{t(`${K}ranking.share`, "Participação")}</th>
                <th className="hidden py-2 font-medium md:table-cell">{t(`${K}ranking.topColumn`, "Coluna principal")}</th>
              </tr>
            </thead>
            <tbody>
              {stats.members.map((member, i) => {
                const keyIndex = stats.memberKeys.indexOf(member.id);
                const percent = stats.totalAssigned === 0 ? 0 : (member.total / stats.totalAssigned) * 100;
                const main = mainColumnOf(stats.matrix, member.id);
                return (
                  <tr key={member.id} data-member={member.name} className="border-t border-gray-100">
                    <td className="py-2">
                      <span className="flex items-center gap-2">
                        <span className="w-5 text-xs text-gray-400">{i + 1}</span>
                        <span
                          className="grid size-7 place-items-center rounded-full text-[11px] font-semibold text-white"
                          style={{ backgroundColor: paletteColor(keyIndex >= 0 ? keyIndex : i) }}
                        >
                          {initialsOf(member.name)}
                        </span>
                        {member.name}
                      </span>
                    </td>
                    <td className="py-2" data-slot="member-total">
                      {member.total}
                    </td>
                    <td className="hidden py-2 sm:table-cell">
                      <span className="flex items-center gap-2">
                        <span className="h-1.5 w-24 overflow-hidden rounded-full bg-gray-100">
                          <span className="block h-full rounded-full bg-vorn" style={{ width: `${percent}%` }} />
                        </span>
                        {share.format(percent)}%
                      </span>
                    </td>
                    <td className="hidden py-2 md:table-cell">{main ? `${main.name} (${main.count})` : "—"}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </motion.section>
  );
}
