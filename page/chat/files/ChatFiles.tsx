import { Download, Play, Search } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { useDebounce } from "../../core/hooks";
import { Input } from "../../core/ui/form-controls";
import { Skeleton, Spinner } from "../../core/ui/feedback";
import { cleanFileName, downloadUrlWithToast } from "../../desktop-bridge";
import { ChatImageViewer, FileExtensionBadge, fileBadgeText, formatFileSize, tileExtension, type MediaItem } from "../../media";
import { serviceFileSrc } from "../message/service-file";
import { messageTime } from "../messages/grouping";
import { fileRows, isVisualRow, useChatFiles, type FileRow } from "./chat-files";

const PAGE_SIZE = 24;
const FIRST_MEDIA = 6;
const SEARCH_DELAY_MS = 300;

const download = (row: FileRow, src: string) => void downloadUrlWithToast(src, cleanFileName(row.name)).catch(() => undefined);

function DocumentRow({ row, src, language }: { row: FileRow; src: string; language: string }) {
  const { t } = useTranslation();
  const extension = tileExtension(row.name, row.url, undefined);
  const time = messageTime(row.created_at);
  const day = Number.isNaN(time) ? "" : new Intl.DateTimeFormat(language, { day: "2-digit", month: "2-digit", year: "numeric" }).format(time);
  const meta = [
    fileBadgeText(extension),
    formatFileSize(row.size),
    row.authorName ? t("chat_page.files.sent_by", { name: row.authorName, defaultValue: "enviado por {{name}}" }) : "",
    day ? t("chat_page.files.on_date", { date: day, defaultValue: "em {{date}}" }) : "",
  ].filter(Boolean);
  return (
    <li data-slot="chat-file-row" className="group/row flex items-center gap-3 rounded-lg px-2 py-2 hover:bg-muted/50">
      <FileExtensionBadge extension={extension} />
      <div className="min-w-0 flex-1">
        <p className="truncate text-sm font-medium">{row.name}</p>
        <p className="truncate text-xs text-muted-foreground">{meta.join(" · ")}</p>
      </div>
      <button
        type="button"
        aria-label={`${t("chat_page.messages.actions.download", "Baixar")} ${row.name}`}
        onClick={() => download(row, src)}
        className="rounded p-1.5 text-muted-foreground hover:bg-accent"
      >
        <Download className="size-4" aria-hidden="true" />
      </button>
    </li>
  );
}

function MediaThumb({ row, src, onOpen }: { row: FileRow; src: string; onOpen: () => void }) {
  const [broken, setBroken] = useState(false);
  return (
    <button type="button" data-slot="chat-file-thumb" data-kind={row.kind} aria-label={row.name} onClick={onOpen} className="relative aspect-square overflow-hidden rounded-md border bg-muted">
      {row.kind === "video" ? (
        <>
          <video src={`${src}#t=0.1`} muted preload="metadata" playsInline className="h-full w-full object-cover" />
          <span className="absolute inset-0 m-auto flex size-9 items-center justify-center rounded-full bg-black/50 text-white">
            <Play className="size-4" aria-hidden="true" />
          </span>
        </>
      ) : (
        !broken && <img src={src} alt={row.name} loading="lazy" onError={() => setBroken(true)} className="h-full w-full object-cover" />
      )}
    </button>
  );
}

/** The chat's files tab: pictures and videos in a grid, documents and sounds in a list. */
export default function ChatFiles() {
  const { t, i18n } = useTranslation();
  const { chat_id: chatId = "" } = useParams();
  const [typed, setTyped] = useState("");
  const search = useDebounce(typed, SEARCH_DELAY_MS).trim();
  const files = useChatFiles({ chat_id: chatId, search, per_page: PAGE_SIZE });
  const [seeAll, setSeeAll] = useState(false);
  const [viewing, setViewing] = useState<number | null>(null);
  const marker = useRef<HTMLDivElement>(null);

  const rows = useMemo(
    () => fileRows(files.data?.pages.flatMap((page) => page.data.data) ?? []).flatMap((row) => {
      const src = serviceFileSrc(row.url);
      return src ? [{ row, src }] : [];
    }),
    [files.data],
  );
  const media = rows.filter(({ row }) => isVisualRow(row));
  const documents = rows.filter(({ row }) => !isVisualRow(row));
  const items: MediaItem[] = media.map(({ row, src }) => ({ url: src, name: row.name, kind: row.kind === "video" ? "video" : "image" }));

  const { hasNextPage, isFetchingNextPage, fetchNextPage } = files;
  useEffect(() => {
    const element = marker.current;
    if (!element || !hasNextPage) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting) && !isFetchingNextPage) void fetchNextPage();
      },
      { rootMargin: "200px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [hasNextPage, isFetchingNextPage, fetchNextPage]);

  const loading = files.isPending;
  const showSearch = loading || rows.length > 0 || typed !== "" || search !== "";
  const shownMedia = seeAll ? media : media.slice(0, FIRST_MEDIA);

  return (
    <div data-slot="chat-files" className="flex min-h-0 flex-1 flex-col overflow-y-auto px-4 py-4 lg:px-6">
      {showSearch && (
        <div className="relative mb-4 max-w-md">
          <Search className="absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground" aria-hidden="true" />
          <Input value={typed} onChange={(event) => setTyped(event.target.value)} placeholder={t("chat_page.files.search_placeholder", "Pesquisar arquivos")} className="pl-9" />
        </div>
      )}
      {loading ? (
        <div data-slot="chat-files-loading" className="flex flex-col gap-4">
          <div className="grid grid-cols-3 gap-2 sm:grid-cols-4 lg:grid-cols-6">
            {Array.from({ length: 6 }, (_, n) => (
              <Skeleton key={n} className="aspect-square" />
            ))}
          </div>
          {Array.from({ length: 6 }, (_, n) => (
            <Skeleton key={n} className="h-12" />
          ))}
        </div>
      ) : rows.length === 0 ? (
        <div data-slot="chat-files-empty" className="m-auto flex max-w-sm flex-col items-center gap-1 text-center">
          {search ? (
            <p className="text-sm text-muted-foreground">{t("chat_page.files.empty_search", { search, defaultValue: 'Nenhum arquivo encontrado para "{{search}}".' })}</p>
          ) : (
            <>
              <p className="font-medium">{t("chat_page.files.empty", "Nenhum arquivo neste chat ainda.")}</p>
              <p className="text-sm text-muted-foreground">{t("chat_page.files.empty_desc", "Os arquivos compartilhados na conversa vão aparecer aqui.")}</p>
            </>
          )}
        </div>
      ) : (
        <>
          {media.length > 0 && (
            <section data-slot="chat-files-media" className="mb-6">
              <div className="mb-2 flex items-center justify-between">
                <h2 className="text-sm font-semibold">{t("chat_page.files.media_section", "Fotos e vídeos")}</h2>
                {media.length > FIRST_MEDIA && (
                  <button type="button" onClick={() => setSeeAll(!seeAll)} className="text-sm text-vorn hover:underline">
                    {seeAll ? t("chat_page.files.close", "Fechar") : t("chat_page.files.see_all", "Ver tudo")}
                  </button>
                )}
              </div>
              <div className="grid grid-cols-3 gap-2 sm:grid-cols-4 lg:grid-cols-6">
                {shownMedia.map(({ row, src }, index) => (
                  <MediaThumb key={row.key} row={row} src={src} onOpen={() => setViewing(index)} />
                ))}
              </div>
            </section>
          )}
          {!seeAll && documents.length > 0 && (
            <section data-slot="chat-files-documents">
              <h2 className="mb-2 text-sm font-semibold">{t("chat_page.files.documents_section", "Documentos")}</h2>
              <ul className="flex flex-col">
                {documents.map(({ row, src }) => (
                  <DocumentRow key={row.key} row={row} src={src} language={i18n.language} />
                ))}
              </ul>
            </section>
          )}
        </>
      )}
      <div ref={marker} data-slot="chat-files-more" className="h-px" />
      {isFetchingNextPage && <Spinner className="mx-auto my-4 size-5" />}
      <ChatImageViewer items={items} index={viewing} onIndexChange={setViewing} onClose={() => setViewing(null)} />
    </div>
  );
}
