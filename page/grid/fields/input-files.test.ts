// A file field's files on a card: read from its `inputs`, written back with
// their names as the value, and stored or removed through the service with
// every cached copy of the card following.
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { queryClient } from "../../core/query";
import { API, http, HttpResponse, serviceForSuite } from "../../core/testing/service-stand-in";
import { attachInputFiles, filesInInputs, gridRecordOf, removeInputFiles, withInputFiles } from "./input-files";
import type { InputCard, InputFile } from "./input-records";

const field = { id: 12, name: "Contrato", type: "file", sort: 3 } as InputCard;
const wire = (id: number, name: string) => ({ id, upload_files_id: id, input_card_id: 12, path: `files/${name}`, name, extension: "pdf", type: "application/pdf", size_bytes: 2048, url: `https://files.test/${name}` });
const stored = (id: number, name: string): InputFile => filesInInputs([{ input_card_id: 12, files: [wire(id, name)] }], field)[0]!;

describe("a file field's files in a card's inputs", () => {
  it("are read from the field's entry only, as grid records with their size and address", () => {
    const inputs = [
      { input_card_id: 4, files: [wire(1, "outro.pdf")] },
      { input_card_id: 12, files: [wire(2, "a.pdf"), { name: "no path" }] },
    ];
    expect(filesInInputs(inputs, field).map((f) => f.name)).toEqual(["a.pdf"]);
    expect(gridRecordOf(filesInInputs(inputs, field)[0]!)).toEqual({ id: "2", name: "a.pdf", size: 2048, type: "application/pdf", url: "https://files.test/a.pdf" });
    expect(filesInInputs(null, field)).toEqual([]);
  });

  it.each([
    ["replaces the entry's files and shows their names", [{ input_card_id: 12, content: null, value: "a.pdf", files: [wire(2, "a.pdf")] }], [stored(2, "a.pdf"), stored(3, "b.pdf")], "a.pdf, b.pdf", 1],
    ["adds an entry for a card without one", [{ input_card_id: 4, value: "x" }], [stored(3, "b.pdf")], "b.pdf", 2],
    ["leaves no value once the last file goes", [{ input_card_id: 12, value: "a.pdf", files: [wire(2, "a.pdf")] }], [], null, 1],
  ])("%s", (_case, inputs, files, value, entries) => {
    const next = withInputFiles(inputs, field, files);
    expect(next).toHaveLength(entries);
    const own = next.find((i) => i.input_card_id === 12)!;
    expect(own.value).toBe(value);
    expect(own.files?.map((f) => f.name)).toEqual(files.map((f) => f.name));
  });

  it("adds nothing for a card without the field when no file is left", () => {
    const inputs = [{ input_card_id: 4, value: "x" }];
    expect(withInputFiles(inputs, field, [])).toEqual(inputs);
  });
});

const service = serviceForSuite();
const KEY = ["pipeline-cards-by-column", 9];
const seedCard = (files: unknown[]) =>
  queryClient.setQueryData(KEY, { pages: [{ cards: [{ card_id: 42, card: { id: 42, uuid: "u-42", title: "Contrato", inputs: files.length ? [{ input_card_id: 12, value: "x", files }] : [] } }] }] });
const cachedFiles = () => filesInInputs(queryClient.getQueryData<{ pages: { cards: { card: { inputs: unknown } }[] }[] }>(KEY)!.pages[0]!.cards[0]!.card.inputs, field).map((f) => f.name);
const card = { id: 42, uuid: "u-42" };
const pdf = (name: string) => new File(["%PDF-1.4"], name, { type: "application/pdf" });
afterEach(() => queryClient.clear());

describe("storing and removing a field's files", () => {
  it("keeps on the card's copies the files stored before a failure, and reports the failure", async () => {
    seedCard([]);
    let attached = 0;
    let uploaded = 0;
    service.use(
      http.post(`${API}/inputs/upload-file`, () => {
        const name = ["a.pdf", "b.pdf", "c.pdf"][uploaded++]!;
        return HttpResponse.json({ file: { path: `files/${name}`, name, extension: "pdf" } });
      }),
      http.post(`${API}/input/upload-data-file`, async ({ request }) => {
        const body = (await request.json()) as { name: string };
        attached++;
        if (attached === 2) return HttpResponse.json({ message: "Arquivos .exe não são permitidos." }, { status: 422 });
        return HttpResponse.json({ upload_files_id: 70 + attached, file: wire(70 + attached, body.name) });
      }),
    );
    await expect(attachInputFiles([pdf("a.pdf"), pdf("b.pdf"), pdf("c.pdf")], field, card, 0)).rejects.toBeTruthy();
    expect(attached).toBe(2);
    expect(cachedFiles()).toEqual(["a.pdf"]);
    // the size the page knows stays on the copy
    const [copy] = filesInInputs(queryClient.getQueryData<{ pages: { cards: { card: { inputs: unknown } }[] }[] }>(KEY)!.pages[0]!.cards[0]!.card.inputs, field);
    expect(gridRecordOf(copy!).size).toBe(8);
  });

  it("drops removed files from the card's copies, and puts back the one the service refused", async () => {
    seedCard([wire(1, "a.pdf"), wire(2, "b.pdf")]);
    service.use(
      http.delete(`${API}/inputs/delete-data-file/1`, () => HttpResponse.json({})),
      http.delete(`${API}/inputs/delete-data-file/2`, () => HttpResponse.json({ message: "Somente leitura" }, { status: 403 })),
      http.get(`${API}/inputs/find-by-card-id/42`, () => HttpResponse.json({ content_inputs: [], files: [wire(2, "b.pdf")] })),
    );
    await expect(removeInputFiles([stored(1, "a.pdf"), stored(2, "b.pdf")], field, card)).rejects.toBeTruthy();
    expect(cachedFiles()).toEqual(["b.pdf"]);
  });
});
