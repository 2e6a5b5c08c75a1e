import { useState } from "react";
import { MainContentLayout } from "../../layout";
import { Button, cn, Input, Skeleton } from "../../core/ui";
import { AdminHeaderToggle } from "../shared/AdminHeaderToggle";
import { ADMIN_CONTENT } from "../shared/content-look";
import { groupedNumber } from "../shared/format";
import { RetryButton } from "../shared/RetryButton";
import { useInterfaceLanguage } from "../shared/use-interface-language";
import { useAdminSignups } from "./dashboard-api";
import { isPresetSelected, localDay, presetPeriod, PRESET_DAYS, shownDay, type Period } from "./period";
import { SignupsChart } from "./SignupsChart";

/** Sign-ups of a period: the total and a chart per day. */
export default function DashboardPage() {
  const language = useInterfaceLanguage();
  const [period, setPeriod] = useState<Period>(() => presetPeriod(30));
  const signups = useAdminSignups(period);
  const today = localDay(new Date());
  const total = signups.data?.total ?? 0;

  return (
    <MainContentLayout headerTitle="Dashboard" hideSearch headerRightContent={<AdminHeaderToggle />} contentClassName={ADMIN_CONTENT}>
      <div data-slot="admin-dashboard" className="flex flex-col gap-4 lg:flex-row lg:items-end lg:justify-between">
        <div>
          <p className="text-sm text-muted-foreground">Cadastros no Vorn</p>
          <div className="flex flex-wrap items-baseline gap-2">
            {signups.isPending ? (
              <Skeleton className="h-10 w-24" />
            ) : (
              <span data-slot="signups-total" className="text-4xl font-semibold tabular-nums">
                {groupedNumber(total, language)}
              </span>
            )}
            <span className="text-sm text-muted-foreground">
              no período ({shownDay(period.from)} – {shownDay(period.to)})
            </span>
          </div>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          {PRESET_DAYS.map((days) => (
            <Button key={days} size="sm" variant={isPresetSelected(period, days) ? "default" : "outline"} aria-pressed={isPresetSelected(period, days)} onClick={() => setPeriod(presetPeriod(days))}>
              {days} dias
            </Button>
          ))}
          <Input
            type="date"
            aria-label="Início do período"
            className="h-8 w-auto"
            value={period.from}
            max={period.to}
            onChange={(event) => setPeriod((current) => ({ ...current, from: event.target.value }))}
          />
          <span className="text-sm text-muted-foreground">até</span>
          <Input
            type="date"
            aria-label="Fim do período"
            className="h-8 w-auto"
            value={period.to}
            min={period.from}
            max={today}
            onChange={(event) => setPeriod((current) => ({ ...current, to: event.target.value }))}
          />
        </div>
      </div>
      <div data-slot="signups-card" className="relative min-h-72 flex-1 rounded-xl border bg-card p-4">
        {signups.isPending ? (
          <Skeleton className="absolute inset-4" />
        ) : signups.isError ? (
          <div className="flex h-full flex-col items-center justify-center gap-3 text-sm text-muted-foreground">
            <p>Falha ao carregar os cadastros.</p>
            <RetryButton onRetry={() => void signups.refetch()} />
          </div>
        ) : (
          <>
            {signups.isPlaceholderData && signups.isFetching && <span className={cn("absolute top-2 right-3 text-xs text-muted-foreground")}>atualizando…</span>}
            <div data-slot="signups-chart" className="h-full min-h-64">
              <SignupsChart series={signups.data.series} />
            </div>
          </>
        )}
      </div>
    </MainContentLayout>
  );
}
