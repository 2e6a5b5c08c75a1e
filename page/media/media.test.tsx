import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { audioBarHeights, formatClock, nextRate } from "./audio-bars";
import { ChatImageViewer, type MediaItem } from "./ChatImageViewer";
import { fileBadgeColors, fileBadgeText, fileColorSlug, fileExtension, formatFileSize, shortFileName, tileExtension } from "./file-kinds";
import { UNZOOMED, zoomBy, zoomByWheel, panBy } from "./viewer-zoom";

describe("file tiles", () => {
  it.each([
    ["backup.TAR.GZ", "tar.gz", "ambar", "TAR."],
    [".env", "", "slate", "FILE"],
    ["notas", "", "slate", "FILE"],
    ["a.", "", "slate", "FILE"],
    ["Relatório.final.pdf", "pdf", "vermelho", "PDF"],
    ["planilha.ods", "ods", "verde", "ODS"],
    ["site.woff2", "woff2", "rosa", "WOFF"],
    ["chave.pem", "pem", "roxo", "PEM"],
    ["app.heic", "heic", "slate", "HEIC"],
    ["constructor.constructor", "constructor", "slate", "CONS"],
  ])("%j: extension %j, colour %s, badge %s", (name, extension, slug, badge) => {
    expect(fileExtension(name)).toBe(extension);
    expect(fileColorSlug(extension)).toBe(slug);
    expect(fileBadgeText(extension)).toBe(badge);
  });

  it.each([
    [undefined, "https://f.test/x/contrato.docx?sig=1#p", undefined, "docx"],
    ["", "https://f.test/medias/abc", "application/pdf; charset=binary", "pdf"],
    ["", "https://f.test/medias/abc", "image/png", ""],
  ])("a tile named %j at %s typed %s reads %j", (name, url, mime, extension) => {
    expect(tileExtension(name, url, mime)).toBe(extension);
  });

  it("paints the badge with the slug's light accent and background", () => {
    expect(fileBadgeColors("pdf")).toEqual({ background: "#dc2626", color: "#fecaca" });
    expect(fileBadgeColors("")).toEqual({ background: "#475569", color: "#cbd5e1" });
  });

  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1_048_575, "1024.0 KB"],
    [1_048_576, "1.0 MB"],
    [5 * 1024 ** 3, "5.0 GB"],
    [-1, ""],
    [Number.NaN, ""],
    ["12", ""],
  ])("%j bytes read %j", (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });

  it("cuts long names in the middle for narrow tiles", () => {
    expect(shortFileName("relatorio-financeiro-2026-final.xlsx")).toBe("relatorio-fina…al.xlsx");
    expect(shortFileName("curto.pdf")).toBe("curto.pdf");
  });
});

describe("audio player", () => {
  it("draws the same bars for the same address and keeps the first low", () => {
    const bars = audioBarHeights("https://f.test/a.webm", 36);
    expect(bars).toEqual(audioBarHeights("https://f.test/a.webm", 36));
    expect(bars).toHaveLength(36);
    expect(bars[0]).toBeLessThanOrEqual(20);
    expect(bars.every((height) => height >= 20 && height < 100)).toBe(true);
    expect(audioBarHeights("", 4)).toEqual(audioBarHeights("default", 4));
    expect(audioBarHeights("https://f.test/b.webm", 36)).not.toEqual(bars);
  });

  it.each([
    [0, "0:00"],
    [Number.POSITIVE_INFINITY, "0:00"],
    [5.9, "0:05"],
    [65, "1:05"],
  ])("%j seconds read %s", (seconds, text) => {
    expect(formatClock(seconds)).toBe(text);
  });

  it("cycles the speed 1, 1.5, 2", () => {
    expect([nextRate(1), nextRate(1.5), nextRate(2)]).toEqual([1.5, 2, 1]);
  });
});

describe("viewer zoom", () => {
  it("stays between 1 and 5 and centres again at 1", () => {
    let state = zoomBy(UNZOOMED, 0.5);
    state = panBy(state, 30, -10);
    expect(state).toEqual({ zoom: 1.5, x: 30, y: -10 });
    state = zoomByWheel(zoomByWheel(state, 100), 100);
    expect(state).toEqual(UNZOOMED);
    expect(zoomByWheel(state, 100)).toEqual(UNZOOMED);
    expect(panBy(UNZOOMED, 10, 10)).toEqual(UNZOOMED);
    expect(zoomBy({ zoom: 4.75, x: 0, y: 0 }, 0.5).zoom).toBe(5);
  });
});

const pictures: MediaItem[] = [
  { url: "https://f.test/1.png", name: "1.png", kind: "image" },
  { url: "https://f.test/2.png", name: "2.png", kind: "image" },
  { url: "https://f.test/3.mp4", name: "3.mp4", kind: "video" },
];

function Harness({ items, start, onClose = () => {} }: { items: MediaItem[]; start: number; onClose?: () => void }) {
  const [index, setIndex] = useState<number | null>(start);
  return <ChatImageViewer items={items} index={index} onIndexChange={setIndex} onClose={() => (setIndex(null), onClose())} />;
}

describe("ChatImageViewer", () => {
  it("takes the arrows and Escape before the page's own handlers", () => {
    const underneath = vi.fn();
    window.addEventListener("keydown", underneath);
    const onClose = vi.fn();
    render(<Harness items={pictures} start={1} onClose={onClose} />);
    expect(screen.getByText("2 / 3")).toBeTruthy();
    fireEvent.keyDown(document.body, { key: "ArrowRight" });
    expect(screen.getByText("3 / 3")).toBeTruthy();
    // at the end the key is left to the page
    fireEvent.keyDown(document.body, { key: "ArrowRight" });
    expect(underneath).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document.body, { key: "ArrowLeft" });
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(underneath).toHaveBeenCalledTimes(1);
    window.removeEventListener("keydown", underneath);
  });

  it("shows no counter and disables both sides for one picture; the wheel zooms and stops at 1", () => {
    render(<Harness items={pictures.slice(0, 1)} start={0} />);
    expect(screen.queryByText("1 / 1")).toBeNull();
    expect((screen.getByRole("button", { name: "Anterior" }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole("button", { name: "Próximo" }) as HTMLButtonElement).disabled).toBe(true);
    const stage = document.querySelector('[data-slot="media-viewer-stage"]')!;
    fireEvent.wheel(stage, { deltaY: -100 });
    fireEvent.wheel(stage, { deltaY: -100 });
    expect(screen.getByRole("button", { name: "Resetar zoom" }).textContent).toBe("150%");
    for (let turn = 0; turn < 4; turn += 1) fireEvent.wheel(stage, { deltaY: 100 });
    expect(screen.getByRole("button", { name: "Resetar zoom" }).textContent).toBe("100%");
    expect((screen.getByRole("img") as HTMLImageElement).style.transform).toBe("translate(0px, 0px) scale(1)");
  });
});
