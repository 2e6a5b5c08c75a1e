import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { firstNewFile } from "../ImportsPage";
import { checkBatch } from "./file-upload-rules";
import { FileUpload, FileUploadDropzone, FileUploadItem, FileUploadItemMetadata, FileUploadList, FileUploadTrigger } from "./FileUpload";

const csv = (name: string, size = 10) => new File(["x".repeat(size)], name, { type: "text/csv" });

describe("which files the drop area takes", () => {
  it.each<[string, File[], number, Parameters<typeof checkBatch>[2], string[], string[]]>([
    ["seven into an empty list of five", Array.from({ length: 7 }, (_, i) => csv(`f${i}.csv`)), 0, { accept: ".csv", maxFiles: 5 }, ["f0.csv", "f1.csv", "f2.csv", "f3.csv", "f4.csv"], ["Maximum 5 files allowed", "Maximum 5 files allowed"]],
    ["one more into a full list", [csv("g.csv")], 5, { accept: ".csv", maxFiles: 5 }, [], ["Maximum 5 files allowed"]],
    ["a text file beside a CSV in capitals", [new File(["a"], "notas.txt", { type: "text/plain" }), csv("a.CSV")], 0, { accept: ".csv" }, ["a.CSV"], ["File type not accepted"]],
    ["a MIME family and a type", [new File(["a"], "p.png", { type: "image/png" }), csv("b.csv")], 0, { accept: "image/*,text/csv" }, ["p.png", "b.csv"], []],
    ["one over the size", [csv("big.csv", 11), csv("ok.csv", 10)], 0, { accept: ".csv", maxSize: 10 }, ["ok.csv"], ["File too large"]],
    ["the validator's word first", [csv("a.csv"), csv("b.csv")], 4, { maxFiles: 5, validate: (f) => (f.name === "b.csv" ? "Nome repetido" : null) }, ["a.csv"], ["Nome repetido"]],
  ])("%s", (_case, files, held, limits, accepted, messages) => {
    const result = checkBatch(files, held, limits);
    expect(result.accepted.map((f) => f.name)).toEqual(accepted);
    expect(result.rejected.map((r) => r.message)).toEqual(messages);
  });
});

describe("FileUpload", () => {
  it("adds dropped files, refuses the rest, marks itself invalid and lists what it holds", () => {
    const onValueChange = vi.fn();
    const onFileReject = vi.fn();
    const { container } = render(
      <FileUpload accept=".csv" maxFiles={2} multiple onValueChange={onValueChange} onFileReject={onFileReject}>
        <FileUploadDropzone>
          drop <FileUploadTrigger>pick</FileUploadTrigger>
        </FileUploadDropzone>
        <FileUploadList>
          <FileUploadItem file={csv("a.csv", 1536)}>
            <FileUploadItemMetadata />
          </FileUploadItem>
        </FileUploadList>
      </FileUpload>,
    );
    expect(container.querySelector('[data-slot="file-upload-list"]')).toBeNull();
    const zone = container.querySelector('[data-slot="file-upload-dropzone"]')!;
    fireEvent.drop(zone, { dataTransfer: { files: [csv("a.csv", 1536), csv("b.csv"), new File(["x"], "c.txt")] } });
    expect(onValueChange).toHaveBeenLastCalledWith([expect.objectContaining({ name: "a.csv" }), expect.objectContaining({ name: "b.csv" })]);
    expect(onFileReject).toHaveBeenCalledWith(expect.objectContaining({ name: "c.txt" }), "Maximum 2 files allowed");
    expect(zone.getAttribute("data-invalid")).toBe("true");
    expect(screen.getByText("1.5 KB")).toBeTruthy();
  });

  it("refuses a part used outside it", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<FileUploadTrigger />)).toThrow("`FileUploadTrigger` must be used within `FileUpload`");
  });

  it("opens the dialog for the first file new to the list only", () => {
    const [a, b, c] = [csv("a.csv"), csv("b.csv"), csv("c.csv")];
    expect(firstNewFile([a], [a, b, c])).toBe(b);
    expect(firstNewFile([a, b], [a])).toBeNull();
  });
});
