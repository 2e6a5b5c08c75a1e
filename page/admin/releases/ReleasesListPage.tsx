import { useMemo, useState } from "react";
import { Badge, Skeleton, TableCell, TableRow } from "../../core/ui";
import { MainContentLayout } from "../../layout";
import { AdminHeaderToggle } from "../shared/AdminHeaderToggle";
import { ADMIN_CONTENT } from "../shared/content-look";
import { shownDate } from "../shared/format";
import { RetryButton } from "../shared/RetryButton";
import { ScrollTable } from "../shared/ScrollTable";
import { useInterfaceLanguage } from "../shared/use-interface-language";
import { LatestReleaseCard } from "./LatestReleaseCard";
import { RELEASE_STATUS, RELEASE_TARGETS, type Release, type ReleaseConfirmation } from "./release-records";
import { canPublish, highestPublishedVersion, releasePage, sortReleases } from "./release-rules";
import { ReleaseActions } from "./ReleaseActions";
import { ReleaseConfirmDialog } from "./ReleaseConfirmDialog";
import { ReleasesFooter } from "./ReleasesFooter";
import { useAdminReleasesQuery, useLatestReleasesQuery, usePublishReleaseMutation, useReleaseCriticalMutation } from "./releases-api";

const HEADS = ["Versão", "Status", "Assets", "Crítica", "Rollout", "Criada em", "Publicada em", "Ações"] as const;

/** The desktop releases: the newest version per build, the list, publishing and the critical flag. */
export default function ReleasesListPage() {
  const language = useInterfaceLanguage();
  const releases = useAdminReleasesQuery();
  const latest = useLatestReleasesQuery();
  const publish = usePublishReleaseMutation();
  const flag = useReleaseCriticalMutation();
  const [asked, setAsked] = useState(1);
  const [confirmation, setConfirmation] = useState<ReleaseConfirmation | null>(null);

  const sorted = useMemo(() => sortReleases(releases.data ?? []), [releases.data]);
  const highest = useMemo(() => highestPublishedVersion(sorted), [sorted]);
  const { page, pages, shown } = releasePage(sorted, asked);
  const busy = publish.isPending || flag.isPending;

  const confirm = (waiting: ReleaseConfirmation) => {
    const mutation = waiting.kind === "publish" ? publish : flag;
    // closed only once the change is taken; a refusal leaves it open
    mutation.mutate({ id: waiting.release.id, critical: waiting.critical }, { onSuccess: () => setConfirmation(null) });
  };
  const actions = (release: Release) => (
    <ReleaseActions release={release} publishable={canPublish(release, highest)} publishing={publish.isPending} flagging={flag.isPending} onAsk={setConfirmation} />
  );
  const status = (release: Release) => <Badge variant={RELEASE_STATUS[release.status].badge}>{RELEASE_STATUS[release.status].label}</Badge>;

  return (
    <MainContentLayout headerTitle="Releases" hideSearch headerRightContent={<AdminHeaderToggle />} contentClassName={ADMIN_CONTENT}>
      <p className="text-sm text-muted-foreground">Gerencie versões do app desktop. Publicar libera a atualização pra todos os clientes.</p>
      <div data-slot="latest-releases" className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-4">
        {RELEASE_TARGETS.map(({ target, cardLabel }) => (
          <LatestReleaseCard key={target} target={target} label={cardLabel} entry={latest.data?.[target]} loading={latest.isPending} language={language} />
        ))}
      </div>
      {releases.isPending ? (
        <div className="flex flex-col gap-2">
          {Array.from({ length: 5 }, (_, index) => (
            <Skeleton key={index} className="h-12 w-full" />
          ))}
        </div>
      ) : releases.isError ? (
        <div role="alert" className="flex items-center justify-between gap-3 rounded-lg border border-destructive/40 bg-destructive/10 px-4 py-3 text-sm text-destructive">
          Falha ao carregar releases.
          <RetryButton onRetry={() => void releases.refetch()} />
        </div>
      ) : sorted.length === 0 ? (
        <div className="rounded-lg border px-4 py-10 text-center text-sm text-muted-foreground">Nenhuma release ainda.</div>
      ) : (
        <>
          <ScrollTable heads={HEADS} slot="releases-table" className="hidden flex-none md:block" minWidth={900}>
            {shown.map((release) => (
              <TableRow key={release.id} data-slot="release-row" data-version={release.version}>
                <TableCell className="font-mono">{release.version}</TableCell>
                <TableCell>{status(release)}</TableCell>
                <TableCell>{release.assets.length}</TableCell>
                <TableCell>{release.is_critical ? "Sim" : "Não"}</TableCell>
                <TableCell>{release.rollout_percent}%</TableCell>
                <TableCell>{shownDate(release.created_at, language, true)}</TableCell>
                <TableCell>{shownDate(release.published_at, language, true)}</TableCell>
                <TableCell className="text-right">{actions(release)}</TableCell>
              </TableRow>
            ))}
          </ScrollTable>
          <div data-slot="releases-cards" className="flex flex-col gap-3 md:hidden">
            {shown.map((release) => (
              <div key={release.id} data-slot="release-card" className="flex flex-col gap-3 rounded-lg border bg-card p-4">
                <div className="flex items-center justify-between">
                  <span className="font-mono font-semibold">{release.version}</span>
                  {status(release)}
                </div>
                <dl className="grid grid-cols-2 gap-2 text-sm">
                  {(
                    [
                      ["Assets", String(release.assets.length)],
                      ["Rollout", `${release.rollout_percent}%`],
                      ["Crítica", release.is_critical ? "Sim" : "Não"],
                      ["Publicada em", shownDate(release.published_at, language, true)],
                      ["Criada em", shownDate(release.created_at, language, true)],
                    ] as const
                  ).map(([label, value]) => (
                    <div key={label}>
                      <dt className="text-xs text-muted-foreground">{label}</dt>
                      <dd>{value}</dd>
                    </div>
                  ))}
                </dl>
                {actions(release)}
              </div>
            ))}
          </div>
        </>
      )}
      {!releases.isError && <ReleasesFooter count={releases.data?.length ?? 0} page={page} pages={pages} onPage={setAsked} />}
      <ReleaseConfirmDialog confirmation={confirmation} busy={busy} onCancel={() => setConfirmation(null)} onConfirm={confirm} />
    </MainContentLayout>
  );
}
