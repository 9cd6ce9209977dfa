#!/usr/bin/env node
// Serves a built site folder on 127.0.0.1 with the headers the app needs:
// cross-origin isolation (its threads share memory) and the right types.
// Usage: node serve.mjs SITE_DIR [PORT] [HOST]   (PORT 0 picks a free one; the
// line "serving http://127.0.0.1:PORT/" says which; HOST 0.0.0.0 serves every
// interface and prints the addresses to type on a phone).
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import { networkInterfaces } from "node:os";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".wasm": "application/wasm",
  ".png": "image/png", ".jpg": "image/jpeg", ".mp3": "audio/mpeg", ".wav": "audio/wav",
  ".ttf": "font/ttf", ".ttc": "font/collection", ".otf": "font/otf",
  ".db": "application/octet-stream", ".plist": "application/xml",
};

export function startServer(root, port = 0, host = "127.0.0.1") {
  root = path.resolve(root);
  const server = createServer(async (req, res) => {
    const headers = {
      "Cross-Origin-Opener-Policy": "same-origin",
      "Cross-Origin-Embedder-Policy": "require-corp",
      "Cross-Origin-Resource-Policy": "same-origin",
      "Cache-Control": "no-cache",
    };
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400, headers).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, rel);
    // Nothing outside the site folder, whatever the path says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403, headers).end();
      return;
    }
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, headers).end();
      return;
    }
    try {
      const st = await fs.stat(file);
      if (!st.isFile()) throw new Error("not a file");
      headers["Content-Type"] = TYPES[path.extname(file).toLowerCase()] || "application/octet-stream";
      // A URL that names its content's digest never changes.
      if (new URL(req.url, "http://x").searchParams.get("v")) headers["Cache-Control"] = "public, max-age=31536000, immutable";
      let send = file;
      let size = st.size;
      // The build keeps a gzip copy beside what compresses well.
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const packed = await fs.stat(file + ".gz").catch(() => null);
        if (packed && packed.isFile()) {
          send = file + ".gz";
          size = packed.size;
          headers["Content-Encoding"] = "gzip";
        }
      }
      headers["Vary"] = "Accept-Encoding";
      headers["Content-Length"] = size;
      res.writeHead(200, headers);
      if (req.method === "HEAD") res.end();
      else createReadStream(send).pipe(res);
    } catch {
      res.writeHead(404, headers).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

// The IPv4 addresses other machines can reach this one by.
function lanAddresses() {
  return Object.values(networkInterfaces()).flat().filter((a) => a && a.family === "IPv4" && !a.internal)
    .map((a) => a.address);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port, host = "127.0.0.1"] = process.argv.slice(2);
  if (!root) {
    console.error("usage: serve.mjs SITE_DIR [PORT] [HOST]");
    process.exit(2);
  }
  const server = await startServer(root, Number(port ?? 8080), host);
  const bound = server.address().port;
  if (host === "0.0.0.0") {
    console.log(`serving ${root} on every interface, port ${bound}; on this machine: http://127.0.0.1:${bound}/`);
    const addresses = lanAddresses();
    for (const a of addresses) console.log(`  pupils type: http://${a}:${bound}/`);
    if (addresses.length === 0) console.log("  (no network address found: is this machine on the network?)");
    console.log("Phones reach it over plain HTTP, which browsers do not trust: they get the app without threads and " +
                "without an offline copy. Serve the site over HTTPS for both (see the README's \"Put it online\").");
  } else {
    console.log(`serving http://${host}:${bound}/ from ${root}`);
  }
}
