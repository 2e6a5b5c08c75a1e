// The files of the demo chats: pictures, a one-page PDF and a short voice
// note, drawn here so the demo ships no binaries.
import { demoPicture } from "./demo-files.js";

/** A one-page PDF with a title line. */
export function demoPdf(title: string): Buffer {
  const content = `0.86 0.15 0.15 rg 0 200 200 60 re f 1 1 1 rg BT /F1 18 Tf 16 222 Td (${title}) Tj ET 0 0 0 rg BT /F1 11 Tf 16 170 Td (Resumo do trimestre) Tj ET\n`;
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 260] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${content.length} >>\nstream\n${content}endstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  ];
  let out = "%PDF-1.4\n";
  const offsets: number[] = [];
  objects.forEach((object, i) => {
    offsets.push(out.length);
    out += `${i + 1} 0 obj\n${object}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n${offsets.map((o) => `${String(o).padStart(10, "0")} 00000 n \n`).join("")}`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, "latin1");
}

/** A mono 8 kHz WAV: a soft tone rising and falling, `seconds` long. */
export function demoVoiceNote(seconds: number): Buffer {
  const rate = 8000;
  const samples = rate * seconds;
  const data = Buffer.alloc(samples * 2);
  for (let n = 0; n < samples; n++) {
    const t = n / rate;
    const envelope = Math.sin((Math.PI * t) / seconds) * (0.5 + 0.5 * Math.sin(2 * Math.PI * 3 * t));
    data.writeInt16LE(Math.round(Math.sin(2 * Math.PI * 220 * t) * envelope * 8000), n * 2);
  }
  const header = Buffer.alloc(44);
  header.write("RIFF", 0, "latin1");
  header.writeUInt32LE(36 + data.length, 4);
  header.write("WAVEfmt ", 8, "latin1");
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36, "latin1");
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

/** A second demo picture: the same blend turned on its side. */
export function demoPictureFlipped(): Buffer {
  return demoPicture({ flip: true });
}
